/*
 * Moves an object under gravity by stepping its velocity and position each frame, and stops it at
 * the first collider in the way. Awake caches the gravity that Start needs for the launch
 * velocity, so that order matters.
 */
#include "game/player/ArrowPhysics.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

void ArrowPhysics::Configure(const engine::FieldReader& fields) {
    fields.Read("initialSpeed", initialSpeed);
    fields.Read("launchAngle", launchAngle);
    fields.Read("gravityScale", gravityScale);
}

void ArrowPhysics::Awake() {
    acceleration = engine::PhysicsWorld::Of(GetWorld()).Gravity();
}

void ArrowPhysics::Start() {
    // With the defaults this is 30 / cos 45° = about 42.4.
    launchSpeed = initialSpeed / std::cos(glm::radians(launchAngle));
    velocity = GetTransform().Forward() * launchSpeed;
    // Gravity of -9.81 on y and a scale of 0.2 add about 1.96 upward.
    velocity.y -= acceleration.y * gravityScale;
}

void ArrowPhysics::Update() {
    if (!isMoving) return;
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    // The velocity changes first, so this frame's step already includes this frame's gravity.
    velocity += acceleration * dt;
    const engine::Vec3 step = velocity * dt;
    const float length = glm::length(step);
    engine::Transform& transform = GetTransform();
    // The first contact stops it where it touched.
    if (length > 1e-6f)
        if (const auto hit =
                engine::PhysicsWorld::Of(GetWorld())
                    .Raycast(transform.Position(), step / length, length,
                             engine::Layers::DefaultRaycast, engine::TriggerQuery::Ignore)) {
            transform.SetPosition(hit->point);
            isMoving = false;
            return;
        }
    transform.SetPosition(transform.Position() + step);
}

}  // namespace game
