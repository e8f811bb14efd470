#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace engine {

// A shape placed in the world, for the exact overlap test.
struct PlacedShape {
    const ColliderShape& shape;
    btCollisionObject& object;  // carries the shape at this pose
    Vec3 position;
    Quat rotation;
};

// An enabled collider's shape where it stands now.
inline PlacedShape Placed(ColliderProxy& proxy) {
    return {proxy.shape, proxy.object, proxy.position, proxy.rotation};
}

// Whether two shapes touch or overlap. Spheres, capsules and boxes against spheres and capsules
// are tested in closed form (the trigger pass runs many of these); other convex pairs use GJK,
// and height fields Bullet's contact test.
bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b, btCollisionWorld& world);

// The radius of the smallest sphere about the shape's centre found cheaply that holds the
// shape; unbounded for a height field.
float BoundingRadius(const ColliderShape& shape);

}  // namespace engine
