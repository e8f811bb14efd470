#pragma once

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Math.hpp"

namespace game {

// A rotation's turn about the vertical axis, in degrees (-180 to 180): the heading of its
// forward (+z) axis.
inline float YawDegrees(const engine::Quat& rotation) {
    const engine::Vec3 forward = rotation * engine::Vec3(0, 0, 1);
    if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

inline engine::Quat YawRotation(float degrees) {
    return engine::EulerDegrees(0, degrees, 0);
}

}  // namespace game
