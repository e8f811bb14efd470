/*
 * Samples a ballistic path in Start, then walks an object along it at constant speed with a short
 * ray ahead. currentIndex is the point last reached; setting it to the last index ends the flight,
 * whether by arrival or by a hit. Two routines can remove the object: one watches its height, the
 * other waits after the end.
 */
#include "game/player/BulletManager.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {
namespace {

constexpr float kLookAhead = 0.5f;
constexpr double kAfterEnd = 3;

}  // namespace

void BulletManager::Configure(const engine::FieldReader& fields) {
    fields.Read("damage", damage);
    fields.Read("velocity", velocity);
    fields.Read("resolution", resolution);
    fields.Read("maxTime", maxTime);
    fields.Read("speed", speed);
    fields.Read("otherLayers", otherLayers);
}

void BulletManager::Start() {
    const engine::Vec3 g = engine::PhysicsWorld::Of(GetWorld()).Gravity();
    trajectoryPoints.clear();
    for (int i = 1; i <= resolution; ++i) {
        const float t = maxTime * static_cast<float>(i) / static_cast<float>(resolution);
        trajectoryPoints.push_back(initialPosition + initialVelocity * t + 0.5f * g * t * t);
    }
    // The first sample, at 5/60 = 0.083 s with the defaults, gives way to the actual position, so
    // the flight starts where the object stands.
    if (!trajectoryPoints.empty()) trajectoryPoints.front() = GetTransform().Position();
    StartRoutine(DespawnBelowGround());
}

engine::Routine BulletManager::DespawnBelowGround() {
    while (true) {
        // The height is tested once a second, so the object can be below 0 for up to about a
        // second before it goes.
        co_await engine::WaitSeconds{1};
        if (GetTransform().Position().y < 0) break;
    }
    GetWorld().Destroy(&GetGameObject());
}

engine::Routine BulletManager::DestroyLater() {
    co_await engine::WaitSeconds{kAfterEnd};
    GetWorld().Destroy(&GetGameObject());
}

void BulletManager::Update() {
    // The cast comes before the subtraction, so an empty path gives -1 instead of wrapping round.
    const int last = static_cast<int>(trajectoryPoints.size()) - 1;
    if (currentIndex >= last) {
        // The flag keeps later frames from starting the routine again.
        if (!despawning && last >= 0) {
            despawning = true;
            StartRoutine(DestroyLater());
        }
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vec3 next = trajectoryPoints[static_cast<std::size_t>(currentIndex + 1)];
    const engine::Vec3 toNext = next - transform.Position();
    const float left = glm::length(toNext);
    const float step = speed * static_cast<float>(GetWorld().GetClock().DeltaTime());
    transform.SetPosition(step >= left ? next : transform.Position() + toNext / left * step);
    // Already at the point: there is no direction to turn or cast along, so move on to the next.
    if (!(left > 1e-6f)) {
        ++currentIndex;
        return;
    }
    const engine::Vec3 direction = toNext / left;
    // An up vector parallel to the direction would leave the rotation undefined, so near-vertical
    // flight uses the x axis.
    const engine::Vec3 up =
        std::abs(direction.y) > 0.999f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
    transform.SetRotation(glm::quatLookAtLH(direction, up));
    const auto hit = engine::PhysicsWorld::Of(GetWorld())
                         .Raycast(transform.Position(), direction, kLookAhead, otherLayers,
                                  engine::TriggerQuery::Ignore);
    MobileCharacterController* shooter = owner.Get();
    if (hit && hit->object && shooter && hit->object != &shooter->GetGameObject()) {
        engine::Log& log = GetWorld().GetLog();
        log.Info("Something hit!");
        if (hit->object->CompareTag("Player")) {
            log.Info("Hit someone");
            shooter->HitEffects(damage);
        }
        // Ends the flight here; the next Update starts the delayed removal.
        currentIndex = last;
        return;
    }
    if (step >= left) ++currentIndex;
}

}  // namespace game
