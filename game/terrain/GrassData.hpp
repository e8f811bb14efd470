#pragma once

#include "engine/core/Math.hpp"

namespace game {

// One authored grass clump. A clump is identified by its exact position: two records at the
// same position share one shown object.
struct GrassData {
    engine::Vec3 position{0};
    engine::Quat rotation = engine::Identity();
};

}  // namespace game
