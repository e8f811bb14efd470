#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"

namespace engine {

// The ray through a point of a perspective camera's view. The camera looks along its rotation's
// +z with +y up; the viewport point runs from (0, 0) at the bottom left to (1, 1) at the top
// right. The ray starts on the near plane (at the camera for a near distance of 0).
class CameraRay {
public:
    static Ray FromViewport(const Vec3& cameraPosition, const Quat& cameraRotation,
                            float verticalFovDegrees, float aspect, const Vec2& viewportPoint,
                            float nearDistance = 0);
};

}  // namespace engine
