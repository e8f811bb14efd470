#pragma once

#include "engine/core/Math.hpp"

namespace game {

// One authored bush: where the server spawns a nettle at start.
struct BushEntry {
    engine::Vec3 position{0};
    float yAngle = 0;  // degrees about the vertical axis
};

}  // namespace game
