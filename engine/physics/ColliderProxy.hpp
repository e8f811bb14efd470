#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/ColliderShape.hpp"
#include "engine/physics/CollisionMatrix.hpp"

struct btDbvtNode;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ColliderProxy;

// One neighbour of a collider. `back` is this link's twin's place in the neighbour's own list,
// so that a pair leaves both lists at once, however long the list of a large trigger grows.
// The trigger pass keeps its account of the pair on both links: the pass that last tested it,
// and the travel of this link's owner from which the pair must be tested again.
struct NearLink {
    ColliderProxy* other = nullptr;
    std::uint32_t back = 0;
    std::uint64_t testedPass = 0;
    double due = 0;
};

// What the physics keeps of one enabled collider: its Bullet object, its shape, its current
// trigger contacts and its place in the step's bookkeeping.
struct ColliderProxy {
    // What the trigger pass reads of each neighbour it tests comes first, close together.
    std::uint64_t serial = 0;
    double travel = 0;    // how far the shape centre has moved, all told
    float reach = 0;      // radius of a sphere about the shape centre that holds the shape
    bool dirty = false;   // moved or changed since the last trigger pass
    bool remade = false;  // neighbour list made again since the last trigger pass
    ColliderShape shape;
    Vec3 position{0};  // world pose of the shape centre
    Quat rotation = Identity();
    GameObject* owner = nullptr;  // the object that owns the body (Collider's body rule)
    int layer = 0;                // the collider's object's layer, as of its last refresh
    bool trigger = false;

    Collider* collider = nullptr;
    Rigidbody* body = nullptr;  // the rigid body this collider belongs to, if any
    btCollisionObject object;
    btDbvtNode* triggerLeaf = nullptr;  // its box in the scene's tree of triggers
    Vec3 scale{1};
    btVector3 fatMin{0, 0, 0}, fatMax{0, 0, 0};  // its box in the broadphase, with slack
    // Colliders whose broadphase boxes meet this one's and that may touch it (MayTouch).
    std::vector<NearLink> near;
    std::vector<ColliderProxy*> touching;  // trigger contacts, sorted by serial
};

inline ColliderProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

// Whether a trigger contact between the two can exist: a trigger involved, two bodies, layers
// that meet.
inline bool MayTouch(const ColliderProxy& a, const ColliderProxy& b,
                     const CollisionMatrix& matrix) {
    if (!a.trigger && !b.trigger) return false;
    if (a.owner == b.owner) return false;
    return matrix.Collide(a.layer, b.layer);
}

}  // namespace engine
