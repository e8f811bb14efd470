#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.hpp"

namespace game {

// The rotation whose forward (+z) axis points along `direction`, up kept near +y; identity for
// no direction.
inline engine::Quat LookRotation(const engine::Vec3& direction) {
    if (!engine::IsFinite(direction) || glm::length(direction) < 1e-6f) return engine::Identity();
    const engine::Vec3 forward = glm::normalize(direction);
    const engine::Vec3 up =
        std::abs(forward.y) > 0.999f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace game
