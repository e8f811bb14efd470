#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/ColliderShape.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What the physics keeps of one enabled collider: its Bullet object, its shape, its current
// trigger contacts and its place in the step's bookkeeping.
struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    ColliderShape shape;
    btCollisionObject object;
    Vec3 scale{1};
    Vec3 position{0};  // world pose of the shape centre
    Quat rotation = Identity();
    GameObject* owner = nullptr;           // the object that owns the body (Collider's body rule)
    Rigidbody* body = nullptr;             // the rigid body this collider belongs to, if any
    std::vector<ColliderProxy*> touching;  // trigger contacts, sorted by serial
    std::uint64_t evaluatedStep = 0;       // last step whose trigger pass looked at it
    bool dirty = false;                    // moved or changed since the last trigger pass
};

inline ColliderProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

}  // namespace engine
