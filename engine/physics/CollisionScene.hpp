#pragma once

#include <cstddef>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include "engine/core/SlotPool.hpp"
#include "engine/physics/ColliderProxy.hpp"

namespace engine {

class Collider;
class CollisionMatrix;
class GameObject;

// The Bullet collision world that holds every enabled collider. Nothing here runs per object per
// step: colliders are updated only when their objects move. Each collider sits in the broadphase
// with a box a little larger than its shape ("fat"), and keeps the list of colliders whose fat
// boxes meet its own and that may touch it (a trigger involved, layers that meet); both change
// only when a collider leaves its fat box, so a moving trigger volume re-queries the broadphase
// rarely. The triggers' boxes are kept in a tree of their own too, where a solid collider finds
// its neighbours among far fewer boxes.
class CollisionScene {
public:
    explicit CollisionScene(const CollisionMatrix& matrix);
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    // `owner`: the object that owns the collider's body.
    ColliderProxy& Add(Collider& collider, std::uint64_t serial, GameObject* owner);
    void Remove(ColliderProxy& proxy);
    // Reads the collider's pose; `relink` makes the neighbour list again (its layer or body
    // changed).
    void Move(ColliderProxy& proxy, bool relink);
    // Builds the shape again (a dimension or the object's scale changed).
    void Rebuild(ColliderProxy& proxy);
    static bool ScaleChanged(const ColliderProxy& proxy);
    // The trigger flag changed: the neighbour lists are made again.
    void TriggerChanged(ColliderProxy& proxy);

    // Calls visit(ColliderProxy&) for each collider whose broadphase box meets [min, max].
    template <class Visit>
    void ForEachNear(const btVector3& min, const btVector3& max, Visit&& visit);

    // Broadphase upkeep, once per fixed step (lets settled colliders join the static tree).
    void Maintain();
    // Makes every neighbour list again if the layer matrix changed since they were made.
    void FollowMatrix();

    btCollisionWorld& Bullet() { return world; }
    std::size_t Count() const { return proxies.Size(); }

private:
    // Builds the shape at the collider's world scale and puts it into the world.
    void Insert(ColliderProxy& proxy);
    static void Place(ColliderProxy& proxy);
    // `step`: the collider's move with this pose.
    void Fit(ColliderProxy& proxy, bool force, const Vec3& step);
    // Files a trigger's box in the tree of trigger boxes, and takes out that of a collider that
    // no longer is one.
    void FileTrigger(ColliderProxy& proxy);
    void RefreshNear(ColliderProxy& proxy);
    void LeaveNear(ColliderProxy& proxy);
    void Rebalance();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btDbvt triggerTree;  // the triggers' broadphase boxes
    const CollisionMatrix& matrix;
    std::uint64_t matrixVersion;
    SlotPool<ColliderProxy> proxies;
    int fewestSettled = 0;  // leaves of the static tree, fewest since it was last built
};

template <class Visit>
void CollisionScene::ForEachNear(const btVector3& min, const btVector3& max, Visit&& visit) {
    struct Callback : btBroadphaseAabbCallback {
        explicit Callback(Visit& visit) : visit(visit) {}
        bool process(const btBroadphaseProxy* proxy) override {
            visit(*ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
            return true;
        }
        Visit& visit;
    } callback(visit);
    broadphase.aabbTest(min, max, callback);
}

}  // namespace engine
