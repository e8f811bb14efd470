/*
 * Records what the game asks of a body and registers it with the world's physics while enabled.
 * Setters and forces only store values and raise flags, without calling the physics; forces add up
 * in two separate sums by mode. An explosion reduces to one AddForce.
 */
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void Rigidbody::SetMass(float value) {
    if (!(value > 0) || !std::isfinite(value)) return;
    mass = value;
    settingsChanged = true;
}

void Rigidbody::SetKinematic(bool value) {
    kinematic = value;
    settingsChanged = true;
}

void Rigidbody::SetVelocity(const Vec3& value) {
    if (!IsFinite(value)) return;
    velocity = value;
    velocitySet = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!IsFinite(force)) return;
    (mode == ForceMode::Force ? pendingForce : pendingImpulse) += force;
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwards,
                                  ForceMode mode) {
    const Vec3 centre = GetTransform().Position();
    const float distance = glm::length(centre - position);
    if (radius > 0 && distance > radius) return;
    // Force 100, radius 10 and distance 4 give 60; at the radius itself nothing is left.
    const float strength = radius > 0 ? force * (1 - distance / radius) : force;
    // Only the aim uses the lowered point; the strength already came from the true position.
    const Vec3 from = position - Vec3(0, upwards, 0);
    const Vec3 away = centre - from;
    const float length = glm::length(away);
    const Vec3 direction = length > 1e-5f ? away / length : Vec3(0, 1, 0);
    AddForce(direction * strength, mode);
}

void Rigidbody::OnEnable() {
    physics = &PhysicsWorld::Of(GetWorld());
    GetGameObject().SetTransformWatched(true);
    inPhysics = true;
    physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Keeps a second disable from removing the body again.
    if (!inPhysics) return;
    inPhysics = false;
    physics->RemoveBody(*this);
}

}  // namespace engine
