#pragma once

#include "engine/core/Math.hpp"

namespace game {

// A fixed place of a world object (recyclers).
struct SpawnPoint {
    engine::Vec3 position{0};
    engine::Quat rotation = engine::Identity();
};

}  // namespace game
