/*
 * Draws the throw arc of a held charge and keeps the data for the throw. Update rebuilds
 * trajectoryPoints and targetAttachedObject each frame and moves the preview charge to the end of
 * the arc. SendThrow then sends that last state, so it needs an UpdateTrajectory that met an
 * obstacle. Enabling creates the preview when there is none, and disabling parks it at the origin,
 * which SendThrow reads as no preview.
 */
#include "game/player/ExplosivesPlacementController.hpp"

#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventorySync.hpp"

namespace game {
namespace {

using engine::Vec3;

constexpr float kShortest = 0.00001f;
constexpr std::uint32_t kNoTarget = 1;

// Turned so that its forward runs along `normal`.
engine::Quat Along(const Vec3& normal) {
    if (!engine::IsFinite(normal) || glm::length(normal) < kShortest) return engine::Identity();
    const Vec3 forward = glm::normalize(normal);
    // A look rotation needs an up vector that is not parallel to its forward. On flat ground the
    // normal is (0,1,0), so the x axis serves as up there.
    const Vec3 up = std::abs(forward.y) > 0.999f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

void ExplosivesPlacementController::Configure(const engine::FieldReader& fields) {
    fields.Read("explosiveTemplate", explosiveTemplate);
    fields.Read("throwPoint", throwPointPath);
    fields.Read("throwForce", throwForce);
    fields.Read("segmentCount", segmentCount);
    fields.Read("segmentScale", segmentScale);
    fields.Read("maxDistance", maxDistance);
    int mask = 0;
    if (fields.Read("raycastMask", mask)) raycastMask = static_cast<engine::Layers::Mask>(mask);
}

void ExplosivesPlacementController::Awake() {
    if (!throwPoint && !throwPointPath.empty())
        throwPoint = GetGameObject().FindChild(throwPointPath);
}

void ExplosivesPlacementController::SetExplosivePlacementEnabled(bool on) {
    const auto* identity = GetGameObject().GetComponent<engine::NetworkIdentity>();
    const bool own =
        GetWorld().GetRole() == engine::World::Role::Client && (!identity || identity->IsOwned());
    // Switching off works on every copy; switching on needs a client that owns the object, or an
    // object without a NetworkIdentity.
    if (own || !on) SetEnabled(on);
}

void ExplosivesPlacementController::OnEnable() {
    // The preview outlives a switch-off, so it is reused rather than created again.
    if (explosiveOnScene) return;
    explosiveOnScene =
        engine::Assets::Of(GetWorld()).Instantiate(explosiveTemplate, Vec3(0), engine::Identity());
}

void ExplosivesPlacementController::OnDisable() {
    // A parked preview stands for none: the throw sends nothing then.
    if (engine::GameObject* preview = explosiveOnScene.Get())
        preview->GetTransform().SetPosition(Vec3(0));
}

void ExplosivesPlacementController::Update() {
    UpdateTrajectory();
}

void ExplosivesPlacementController::UpdateTrajectory() {
    const engine::GameObject* hand = throwPoint.Get();
    if (!hand) return;
    trajectoryPoints.clear();
    targetAttachedObject = nullptr;
    engine::World& world = GetWorld();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    if (!_mainCamera) _mainCamera = engine::Camera::Main(world);
    const engine::Camera* camera = _mainCamera.Get();
    // Without a camera the component's own transform serves as the eye.
    const engine::Transform& eye = camera ? camera->GetGameObject().GetTransform() : GetTransform();
    const Vec3 start = hand->GetTransform().Position();

    const auto aimed = physics.Raycast(eye.Position(), eye.Forward(), maxDistance, raycastMask,
                                       engine::TriggerQuery::Ignore);
    // Aiming starts at the eye but the arc starts at the hand, so the direction runs from the hand
    // to the aimed point. With nothing in range that point lies maxDistance ahead of the eye.
    const Vec3 aim = aimed ? aimed->point : eye.Position() + eye.Forward() * maxDistance;
    const float reach = glm::distance(start, aim);
    const Vec3 direction = reach < kShortest ? Vec3(0) : (aim - start) / reach;
    const float g = physics.Gravity().y;

    engine::GameObject* preview = explosiveOnScene.Get();
    trajectoryPoints.push_back(start);
    Vec3 previous = start;
    for (int i = 0; i < segmentCount; ++i) {
        const float t = segmentScale * static_cast<float>(i);
        // Position under constant gravity after t seconds. With a force of 6, a scale of 0.3 and a
        // gravity of -10, i = 1 lies 1.8 along the direction and 0.45 lower.
        const Vec3 p = start + direction * throwForce * t + Vec3(0, 0.5f * g * t * t, 0);
        const float length = glm::distance(previous, p);
        // The first step has t = 0 and no length, so no ray is cast for it; dividing by that
        // length would give no valid direction.
        const auto hit = length < kShortest
                             ? std::nullopt
                             : physics.Raycast(previous, (p - previous) / length, length,
                                               raycastMask, engine::TriggerQuery::Ignore);
        if (hit) {
            // Prefers the object of the collider that was hit, from which TargetNetId climbs
            // through the parents.
            targetAttachedObject = hit->collider ? &hit->collider->GetGameObject() : hit->object;
            if (preview) {
                preview->GetTransform().SetPosition(hit->point);
                preview->GetTransform().SetRotation(Along(hit->normal));
            }
            trajectoryPoints.push_back(hit->point);
            // The arc ends on the obstacle, so it holds fewer points than a free one, which has
            // the start plus one per segment: 51 for 50 segments.
            return;
        }
        trajectoryPoints.push_back(p);
        // With no obstacle the preview hangs at the last point and keeps its rotation. The target
        // stays empty, so SendThrow refuses.
        if (i == segmentCount - 1 && preview) preview->GetTransform().SetPosition(p);
        previous = p;
    }
}

std::uint32_t ExplosivesPlacementController::TargetNetId() const {
    // The nearest object upwards with a MyNetworkIdentity gives the id, so hitting a child part
    // names the networked object it belongs to.
    for (const engine::GameObject* o = targetAttachedObject.Get(); o; o = o->Parent())
        if (const auto* streamed = o->GetComponent<MyNetworkIdentity>()) return streamed->netId;
    return kNoTarget;
}

bool ExplosivesPlacementController::SendThrow(InventorySync& sync) const {
    const engine::GameObject* preview = explosiveOnScene.Get();
    if (!targetAttachedObject || !preview) return false;
    if (preview->GetTransform().Position() == Vec3(0)) return false;
    sync.SendSpawnExplosive(trajectoryPoints, preview->GetTransform().Rotation(), TargetNetId());
    return true;
}

}  // namespace game
