#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace game {

// Stamped on each loaded node object: the node index a hit on this object reports.
class ResourceId : public engine::Component {
public:
    std::int32_t currentIndexInTotalResourceList = 0;
};

}  // namespace game
