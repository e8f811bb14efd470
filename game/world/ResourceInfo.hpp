#pragma once

#include <cstdint>

namespace game {

// One resource node's state, the same row on server and clients (its position in the node
// table is the node index).
struct ResourceInfo {
    std::int32_t listIndex = 0;
    float currentHealth = 0;
    bool inCoolDown = false;
};

}  // namespace game
