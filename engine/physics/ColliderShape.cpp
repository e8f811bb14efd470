/*
 * Makes a Bullet shape and records the same dimensions beside it, so that Bullet's tests and the
 * plain overlap formulas agree; the offset stays zero, which leaves the shape centred.
 */
#include "engine/physics/ColliderShape.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/BulletMath.hpp"

namespace engine {

ColliderShape SphereShape(float radius) {
    ColliderShape built;
    built.kind = ShapeKind::Sphere;
    built.radius = radius;
    built.shape = std::make_unique<btSphereShape>(radius);
    return built;
}

ColliderShape BoxShape(const Vec3& halfExtents) {
    ColliderShape built;
    built.kind = ShapeKind::Box;
    built.halfExtents = halfExtents;
    built.shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
    return built;
}

}  // namespace engine
