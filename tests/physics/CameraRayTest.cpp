#include <gtest/gtest.h>

#include "engine/physics/CameraRay.hpp"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(CameraRay, CentreLooksAlongTheCameraAndCornersFollowTheFieldOfView) {
    const Quat yaw = EulerDegrees(0, 90, 0);  // looking along +x
    const Ray centre = CameraRay::FromViewport(Vec3(1, 2, 3), yaw, 60, 16.0f / 9, {0.5f, 0.5f});
    ExpectNear(centre.origin, Vec3(1, 2, 3));
    ExpectNear(centre.direction, Vec3(1, 0, 0));

    // 90 degrees vertically with a square view: the top right corner is 45 degrees off each way.
    const Ray corner = CameraRay::FromViewport(Vec3(0), Identity(), 90, 1, {1, 1});
    ExpectNear(corner.direction, glm::normalize(Vec3(1, 1, 1)));
    // A wide view stretches x only.
    const Ray wide = CameraRay::FromViewport(Vec3(0), Identity(), 90, 2, {1, 0.5f});
    ExpectNear(wide.direction, glm::normalize(Vec3(2, 0, 1)));

    const Ray nearPlane = CameraRay::FromViewport(Vec3(0), Identity(), 90, 1, {0.5f, 0.5f}, 0.3f);
    ExpectNear(nearPlane.origin, Vec3(0, 0, 0.3f));
}

}  // namespace
}  // namespace engine
