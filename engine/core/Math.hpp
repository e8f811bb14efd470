#pragma once

#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from angles in degrees about x, then y, then z (yaw is the y angle).
inline Quat EulerDegrees(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), Vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(x), Vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
}

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
