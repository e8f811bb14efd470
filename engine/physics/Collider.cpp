/*
 * Ties a collider component to its world's physics. OnEnable looks up the world and registers;
 * from then on the proxy is the sign of being registered, and setters, bounds and disabling all
 * check it before calling the physics. A setter used while unregistered only stores its value,
 * which the next registration reads.
 */
#include "engine/physics/Collider.hpp"

#include "engine/assets/FieldReader.hpp"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    // Normally gone already (disabled before destruction); leave without events.
    if (proxy) physics->Unregister(*this, false);
}

void Collider::Configure(const FieldReader& fields) {
    fields.Read("isTrigger", trigger);
    fields.Read("center", center);
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    if (proxy) physics->ColliderChanged(*this);
}

void Collider::SetCenter(const Vec3& value) {
    center = value;
    ShapeChanged();
}

Bounds Collider::GetBounds() const {
    // Without a proxy there is no placed shape to measure, so the box shrinks to a point.
    if (!proxy) return {GetTransform().Position(), Vec3(0)};
    btVector3 min, max;
    proxy->shape.shape->getAabb(proxy->object.getWorldTransform(), min, max);
    // Bounds hold centre and half size: corners (0, 0, 0) and (2, 4, 2) give (1, 2, 1) for both.
    return {ToVec3((min + max) * 0.5f), ToVec3((max - min) * 0.5f)};
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The search starts at the collider's own object. A body that is not in the physics is passed
    // over, so one further up can still be found.
    for (GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->InPhysics()) return body;
    return nullptr;
}

GameObject& Collider::AttachedObject() const {
    Rigidbody* body = AttachedRigidbody();
    return body ? body->GetGameObject() : GetGameObject();
}

void Collider::OnEnable() {
    physics = &PhysicsWorld::Of(GetWorld());
    GetGameObject().SetTransformWatched(true);
    physics->Register(*this);
}

void Collider::OnDisable() {
    if (proxy) physics->Unregister(*this, true);
}

void Collider::ShapeChanged() {
    if (proxy) physics->Reshape(*this);
}

}  // namespace engine
