#pragma once

#include <cstdint>

namespace game {

// One collected node health, by the node object's UniqueIdGenerator id.
struct HealthData {
    std::int32_t objId = 0;
    float health = 0;
};

}  // namespace game
