#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace game {

// One authored row of the node table; its position in the table is its node index.
struct ResourceNodeEntry {
    int listIndex = 0;
    std::string key;  // the node template's asset key (a NodeKind)
    engine::Vec3 position{0};
    float yAngle = 0;  // degrees about the vertical axis
    float startHealth = 0;
};

}  // namespace game
