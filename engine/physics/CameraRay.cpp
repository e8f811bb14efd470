#include "engine/physics/CameraRay.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

Ray CameraRay::FromViewport(const Vec3& cameraPosition, const Quat& cameraRotation,
                            float verticalFovDegrees, float aspect, const Vec2& viewportPoint,
                            float nearDistance) {
    const float halfHeight = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    // Direction in camera space, scaled so that its forward part is 1 (a point on the plane z=1).
    const Vec3 local((viewportPoint.x * 2 - 1) * halfHeight * aspect,
                     (viewportPoint.y * 2 - 1) * halfHeight, 1);
    return {cameraPosition + cameraRotation * (local * nearDistance),
            glm::normalize(cameraRotation * local)};
}

}  // namespace engine
