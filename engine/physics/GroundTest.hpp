#pragma once

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;

// The ground test of character movement: a sphere of `radius` centred `offset` below the feet
// (a negative offset puts it above) must touch `ground`, and a ray of `rayLength` straight down
// from the feet must hit it; triggers never count as ground.
class GroundTest {
public:
    static bool Grounded(PhysicsWorld& physics, const Vec3& feet, float offset, float radius,
                         float rayLength, Layers::Mask ground);
};

}  // namespace engine
