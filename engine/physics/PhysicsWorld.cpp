#include "engine/physics/PhysicsWorld.hpp"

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
      scene(std::make_unique<CollisionScene>()),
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
    if (collider.serial == 0) collider.serial = nextSerial++;
    ColliderProxy& proxy = scene->Add(collider, collider.serial);
    collider.proxy = &proxy;
    proxy.body = collider.AttachedRigidbody();
    proxy.owner = proxy.body ? &proxy.body->GetGameObject() : &collider.GetGameObject();
    if (proxy.body) dynamics->ShapesChanged(*proxy.body);
    triggers->MarkDirty(proxy);
}

void PhysicsWorld::Unregister(Collider& collider, bool deliver) {
    ColliderProxy* proxy = collider.proxy;
    if (!proxy) return;
    collider.proxy = nullptr;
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
    Rigidbody* body = collider.AttachedRigidbody();
    if (body != proxy.body) {
        dynamics->Forget(proxy);
        if (body) dynamics->ShapesChanged(*body);
        proxy.body = body;
        proxy.owner = body ? &body->GetGameObject() : &collider.GetGameObject();
    }
    proxy.layer = collider.GetGameObject().Layer();
    if (CollisionScene::ScaleChanged(proxy)) {
        Reshape(collider);
        return;
    }
    scene->Move(proxy);
    dynamics->ColliderMoved(proxy);
    triggers->MarkDirty(proxy);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    dynamics->Add(body);
    ReattachUnder(body.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    dynamics->Remove(body);
    ReattachUnder(body.GetGameObject());
}

void PhysicsWorld::ReattachUnder(GameObject& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        if (collider->proxy) Refresh(*collider->proxy);
}

void PhysicsWorld::SyncTransforms() {
    for (GameObject* object : world.TakeChangedTransforms()) {
        for (Collider* collider : object->GetComponents<Collider>())
            if (collider->proxy) Refresh(*collider->proxy);
        if (Rigidbody* body = object->GetComponent<Rigidbody>(); body && body->InPhysics())
            dynamics->ObjectMoved(*body);
    }
}

void PhysicsWorld::FixedStep(World&) {
    SyncTransforms();
    if (!dynamics->Empty()) {
        dynamics->Step(static_cast<float>(world.GetClock().FixedDeltaTime()), gravity, *scene,
                       matrix);
        SyncTransforms();  // colliders follow the bodies that moved
    }
    triggers->Evaluate(*scene, matrix);
    scene->Maintain();
    triggers->Deliver();
}

}  // namespace engine
