/*
 * Flies an arrow along a precomputed list of points, one point per Update, until it hits something
 * or the points run out. Initialize or InitializeForClients supplies the points. A copy holding a
 * shooter's controller also raycasts each step, reports the hit through that controller and sticks
 * to what it struck.
 */
#include "game/player/Arrow.hpp"

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void Arrow::Initialize(std::vector<engine::Vec3> trajectoryPoints, engine::Layers::Mask layers,
                       int _damage, int _itemId) {
    trajectory = std::move(trajectoryPoints);
    targetLayers = layers;
    damage = _damage;
    itemId = _itemId;
}

void Arrow::InitializeForClients(std::vector<engine::Vec3> trajectoryPoints) {
    trajectory = std::move(trajectoryPoints);
}

void Arrow::Start() {
    // The lifetime counts from here whether the arrow flies, has hit or has run out of points.
    StartRoutine(DestroyLater());
}

engine::Routine Arrow::DestroyLater() {
    co_await engine::WaitSeconds{LifeSeconds};
    GetWorld().Destroy(&GetGameObject());
}

void Arrow::Update() {
    if (!isFlying || currentPointIndex >= static_cast<int>(trajectory.size())) return;
    engine::Transform& transform = GetTransform();
    const engine::Vec3 next = trajectory[static_cast<std::size_t>(currentPointIndex)];
    const engine::Vec3 step = next - transform.Position();
    const float length = glm::length(step);
    // Two coinciding points give a zero direction instead of a division by zero, and the rotation
    // below is then left alone.
    const engine::Vec3 direction = length < 0.00001f ? engine::Vec3(0) : step / length;
    // Without a controller the arrow follows its points with no hit test. The test covers the
    // whole step before the move, so nothing between two points is skipped.
    if (mobileCharacterController && CheckCollision(direction, length)) {
        isFlying = false;
        return;
    }
    transform.SetPosition(next);
    if (length >= 0.00001f) {
        // Looking almost straight up or down would be parallel to the usual up vector and leave
        // the rotation undefined, so the x axis stands in.
        const engine::Vec3 up =
            std::abs(direction.y) > 0.999f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
        transform.SetRotation(glm::quatLookAtLH(direction, up));
    }
    ++currentPointIndex;
}

bool Arrow::CheckCollision(const engine::Vec3& direction, float distance) {
    const auto hit = HitBox::WeaponRaycast(GetWorld(), GetTransform().Position(), direction,
                                           distance, targetLayers);
    if (!hit || !hit->object) return false;
    if (MobileCharacterController* shooter = mobileCharacterController.Get())
        shooter->ReportRangedHit(*hit->object, damage, damage, itemId, true);
    OnHit(*hit);
    return true;
}

void Arrow::OnHit(const engine::RaycastHit& hit) {
    GetWorld().GetLog().Info("Arrow hit: " + hit.object->Name() + " at (" +
                             std::to_string(hit.point.x) + ", " + std::to_string(hit.point.y) +
                             ", " + std::to_string(hit.point.z) + ")");
    GetTransform().SetPosition(hit.point);
    // Parenting to the collider's own object lets the arrow move with the part it struck; the hit
    // object is the fallback.
    GetGameObject().SetParent(hit.collider ? &hit.collider->GetGameObject() : hit.object);
}

}  // namespace game
