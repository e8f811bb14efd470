#pragma once

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/Math.hpp"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, HeightField };

// A collider's Bullet shape at its object's world scale, with the plain dimensions that the
// exact overlap tests use.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0};   // box
    float radius = 0;      // sphere, capsule
    float halfHeight = 0;  // capsule: half the distance between its cap centres, along local y
    Vec3 offset{0};        // shape centre from the object's origin, in the object's frame, scaled
};

// Centred shapes of the given dimensions, as colliders and queries make them.
ColliderShape SphereShape(float radius);
ColliderShape BoxShape(const Vec3& halfExtents);

}  // namespace engine
