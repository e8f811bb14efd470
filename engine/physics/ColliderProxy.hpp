#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/ColliderShape.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ColliderProxy;

// One neighbour of a collider. `back` is this link's twin's place in the neighbour's own list,
// so that a pair leaves both lists at once, however long the list of a large trigger grows.
struct NearLink {
    ColliderProxy* other = nullptr;
    std::uint32_t back = 0;
};

// What the physics keeps of one enabled collider: its Bullet object, its shape, its current
// trigger contacts and its place in the step's bookkeeping.
struct ColliderProxy {
    // What the trigger pass reads of each neighbour comes first, close together.
    std::uint64_t evaluatedStep = 0;  // last step whose trigger pass looked at it
    std::uint64_t serial = 0;
    GameObject* owner = nullptr;  // the object that owns the body (Collider's body rule)
    int layer = 0;                // the collider's object's layer, as of its last refresh
    bool trigger = false;
    bool dirty = false;  // moved or changed since the last trigger pass
    ColliderShape shape;
    Vec3 position{0};  // world pose of the shape centre
    Quat rotation = Identity();

    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // the rigid body this collider belongs to, if any
    btCollisionObject object;
    Vec3 scale{1};
    btVector3 fatMin{0, 0, 0}, fatMax{0, 0, 0};  // its box in the broadphase, with slack
    // Colliders whose broadphase boxes meet this one's, for pairs with at least one trigger.
    std::vector<NearLink> near;
    std::vector<ColliderProxy*> touching;  // trigger contacts, sorted by serial
};

inline ColliderProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

}  // namespace engine
