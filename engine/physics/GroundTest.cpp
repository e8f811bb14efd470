/*
 * Tests for ground with a sphere overlap first, and casts the downward ray only if the sphere
 * touches something.
 */
#include "engine/physics/GroundTest.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

bool GroundTest::Grounded(PhysicsWorld& physics, const Vec3& feet, float offset, float radius,
                          float rayLength, Layers::Mask ground) {
    // An offset of -0.5 puts the centre 0.5 above the feet.
    const Vec3 centre = feet - Vec3(0, offset, 0);
    if (!physics.CheckSphere(centre, radius, ground, TriggerQuery::Ignore)) return false;
    return physics.Raycast(feet, Vec3(0, -1, 0), rayLength, ground, TriggerQuery::Ignore)
        .has_value();
}

}  // namespace engine
