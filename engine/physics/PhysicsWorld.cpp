/*
 * Keeps three helpers in step: the scene of collider proxies, the trigger tracker and the rigid
 * body simulation. Colliders and bodies join through Register and AddBody, which also enter them
 * in the watched table under their object. SyncTransforms looks moved objects up there and passes
 * their proxies to Refresh, which settles body, layer, scale and pose and tells the helpers. A
 * fixed step syncs, simulates and syncs again if there are bodies, then evaluates triggers and
 * delivers the events last.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/RigidDynamics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/TriggerTracker.hpp"

namespace engine {

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.Statics<PhysicsWorld>(world);
}

PhysicsWorld::PhysicsWorld(World& world)
    : world(world),
      scene(std::make_unique<CollisionScene>(matrix)),
      triggers(std::make_unique<TriggerTracker>()),
      dynamics(std::make_unique<RigidDynamics>()) {
    world.AddSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
    world.RemoveSystem(*this);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return scene->Count();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.proxy) return;
    // A serial is given once and survives Unregister, so a collider that leaves and returns keeps
    // its place in sorted results.
    if (collider.serial == 0) collider.serial = nextSerial++;
    Rigidbody* body = collider.AttachedRigidbody();
    ColliderProxy& proxy = scene->Add(collider, collider.serial,
                                      body ? &body->GetGameObject() : &collider.GetGameObject());
    collider.proxy = &proxy;
    proxy.body = body;
    if (proxy.body) dynamics->ShapesChanged(*proxy.body);
    triggers->MarkDirty(proxy);
    watched[&collider.GetGameObject()].proxies.push_back(&proxy);
}

// May erase the entry it was given, so callers must not use it or their iterator afterwards.
void PhysicsWorld::Forget(const GameObject& object, Watched& entry) {
    if (entry.proxies.empty() && !entry.body) watched.erase(&object);
}

void PhysicsWorld::Unregister(Collider& collider, bool deliver) {
    ColliderProxy* proxy = collider.proxy;
    if (!proxy) return;
    collider.proxy = nullptr;
    if (auto found = watched.find(&collider.GetGameObject()); found != watched.end()) {
        std::erase(found->second.proxies, proxy);
        Forget(*found->first, found->second);
    }
    // The tracker and the dynamics hold pointers to the proxy and must let go before the scene
    // removes it. Events go out only after that, when the collider is fully gone.
    triggers->Forget(*proxy, deliver);
    dynamics->Forget(*proxy);
    scene->Remove(*proxy);
    if (deliver) triggers->Deliver();
}

void PhysicsWorld::Reshape(Collider& collider) {
    ColliderProxy& proxy = *collider.proxy;
    dynamics->Forget(proxy);  // nothing may hold the old shape
    scene->Rebuild(proxy);
    if (proxy.body) dynamics->ShapesChanged(*proxy.body);
    triggers->MarkDirty(proxy);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    collider.proxy->trigger = collider.IsTrigger();
    scene->TriggerChanged(*collider.proxy);
    triggers->MarkDirty(*collider.proxy);
}

void PhysicsWorld::Refresh(ColliderProxy& proxy) {
    Collider& collider = *proxy.collider;
    // Without any rigid body in the world there is none to find up the hierarchy.
    Rigidbody* body = proxy.body || !dynamics->Empty() ? collider.AttachedRigidbody() : nullptr;
    // The neighbour list holds the pairs that may touch, which the body and the layer decide.
    bool relink = false;
    // Forget makes the old body rebuild without this collider, and ShapesChanged makes the new one
    // rebuild with it at the next step.
    if (body != proxy.body) {
        dynamics->Forget(proxy);
        if (body) dynamics->ShapesChanged(*body);
        proxy.body = body;
        proxy.owner = body ? &body->GetGameObject() : &collider.GetGameObject();
        relink = true;
    }
    const int layer = collider.GetGameObject().Layer();
    relink = relink || layer != proxy.layer;
    proxy.layer = layer;
    // A new scale needs a new shape. Reshape also marks the triggers dirty, so the plain move
    // below is skipped.
    if (CollisionScene::ScaleChanged(proxy)) {
        Reshape(collider);
        return;
    }
    scene->Move(proxy, relink);
    dynamics->ColliderMoved(proxy);
    triggers->MarkDirty(proxy);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    // The body is added first because Refresh does not look for bodies while the dynamics are
    // empty.
    dynamics->Add(body);
    Watched& entry = watched[&body.GetGameObject()];
    // With several bodies on one object, the first stays the watched one.
    if (!entry.body) entry.body = &body;
    ReattachUnder(body.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    dynamics->Remove(body);
    if (auto found = watched.find(&body.GetGameObject());
        found != watched.end() && found->second.body == &body) {
        found->second.body = nullptr;
        Forget(*found->first, found->second);
    }
    // These proxies still name the removed body, which makes Refresh look for their body again
    // even if this was the last one.
    ReattachUnder(body.GetGameObject());
}

void PhysicsWorld::ReattachUnder(GameObject& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        if (collider->proxy) Refresh(*collider->proxy);
}

void PhysicsWorld::SyncTransforms() {
    // The kept list is lent out for the walk, so that a nested call would only allocate anew.
    std::vector<GameObject*> changed = std::move(movedObjects);
    world.TakeChangedTransforms(changed);
    for (GameObject* object : changed) {
        auto found = watched.find(object);
        if (found == watched.end()) continue;
        for (ColliderProxy* proxy : found->second.proxies) Refresh(*proxy);
        // After a simulation step this meets the pose the step itself wrote, and ObjectMoved then
        // changes nothing.
        if (Rigidbody* body = found->second.body) dynamics->ObjectMoved(*body);
    }
    movedObjects = std::move(changed);
}

void PhysicsWorld::AfterFrame(World&) {
    SyncTransforms();
}

void PhysicsWorld::FixedStep(World&) {
    SyncTransforms();
    if (!dynamics->Empty()) {
        dynamics->Step(static_cast<float>(world.GetClock().FixedDeltaTime()), gravity, *scene,
                       matrix);
        SyncTransforms();  // colliders follow the bodies that moved
    }
    scene->FollowMatrix();
    triggers->Evaluate(*scene);
    scene->Maintain();
    triggers->Deliver();
}

}  // namespace engine
