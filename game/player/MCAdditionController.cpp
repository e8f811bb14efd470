/*
 * Turns the body toward the point under the screen's centre and switches between normal view and
 * scoping. Each frame finds the aim point first and then turns the body; after enabling, a short
 * initial turn must finish before canShoot is set and the held model's rig weight is raised.
 * Scoping swaps the follow target, the aim view and the crosshair together, and an obstacle close
 * ahead ends it. Disabling clears the shooting state and the weight, so the next enabling starts
 * over with the turn.
 */
#include "game/player/MCAdditionController.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/player/BodyTurn.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

using engine::Vec3;

namespace {
constexpr float kInitialTurnTime = 0.5f;
}

void MCAdditionController::Configure(const engine::FieldReader& fields) {
    fields.Read("aimCollidesLayerMask", aimCollidesLayerMask);
    fields.Read("maxObstacleDistance", maxObstacleDistance);
}

// Uses the ray's hit only when not aiming and when the hit is neither too near the body nor behind
// it; otherwise it returns a point far along the ray. For a body at the origin facing +z, a hit at
// (0, 0, -3) has a dot product of -3 and is rejected, which would otherwise turn the body around.
Vec3 MCAdditionController::ChooseAimPoint(const Vec3& origin, const Vec3& direction,
                                          const std::optional<Vec3>& hit, bool aiming,
                                          const Vec3& bodyPosition, const Vec3& bodyForward) {
    const Vec3 fallback = origin + direction * kFallbackDistance;
    if (aiming || !hit) return fallback;
    const Vec3 toHit = *hit - bodyPosition;
    if (glm::length(toHit) < kNearestHit || glm::dot(toHit, bodyForward) < 0) return fallback;
    return *hit;
}

MobileCharacterController* MCAdditionController::Character() const {
    return GetGameObject().GetComponent<MobileCharacterController>();
}

void MCAdditionController::Start() {
    if (!mainCam) mainCam = engine::Camera::Main(GetWorld());
    // Remembers the normal follow target before scoping can replace it; leaving the scope restores
    // this one.
    if (!dfCamRoot)
        if (MobileCharacterController* character = Character())
            dfCamRoot = character->FollowCameraTarget;
    if (engine::FollowView* view = mainVirtualCamera.Get()) view->SetEnabled(true);
    MainBodyRig = 0.85f;
    rigBuilderEnabled = true;
}

void MCAdditionController::OnEnable() {
    isRotatingToTarget = true;
    rotateElapsed = 0;
}

void MCAdditionController::OnDisable() {
    canShoot = false;
    isRotatingToTarget = false;
    if (float* rig = CurrentActiveRig()) *rig = 0;
}

// Gives the weight that belongs to the held model, or null for other models, which callers must
// check.
float* MCAdditionController::CurrentActiveRig() {
    if (heldModelName == "Revolver") return &RevolverAimRig;
    if (heldModelName == "Custom SMG") return &RifleAimRig;
    if (heldModelName == "DoubleBarrelShotgun") return &DBSAimRig;
    return nullptr;
}

Vec3 MCAdditionController::GetMouseWorldPosition() {
    engine::Camera* camera = mainCam.Get();
    if (!camera) camera = engine::Camera::Main(GetWorld());
    // With no camera the last point stays in use.
    if (!camera) return mouseWorldPosition;
    const engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    const engine::Ray ray = camera->ScreenPointToRay(
        engine::Vec2(float(screen.Width()) / 2, float(screen.Height()) / 2));
    std::optional<Vec3> hit;
    // While aiming, ChooseAimPoint ignores a hit, so the ray cast is skipped.
    if (!aim)
        if (auto found =
                engine::PhysicsWorld::Of(GetWorld())
                    .Raycast(ray.origin, ray.direction, kAimRayLength, aimCollidesLayerMask))
            hit = found->point;
    const engine::Transform& body = GetTransform();
    return ChooseAimPoint(ray.origin, ray.direction, hit, aim, body.Position(), body.Forward());
}

void MCAdditionController::TurnBodyToward(const Vec3& point, float t) {
    TurnForwardToward(GetTransform(), point - GetTransform().Position(), t);
}

void MCAdditionController::Update() {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    mouseWorldPosition = GetMouseWorldPosition();
    if (isRotatingToTarget) {
        // The time counts four times as fast as the clock, so the 0.5 limit is reached after about
        // 0.125 s. With frames of 0.025 s the share runs 0, 0.2, 0.4, 0.6, 0.8.
        TurnBodyToward(mouseWorldPosition, std::min(rotateElapsed / kInitialTurnTime, 1.0f));
        rotateElapsed += 4 * dt;
        if (rotateElapsed >= kInitialTurnTime) isRotatingToTarget = false;
        // Leaving here keeps canShoot false until the initial turn is over.
        return;
    }
    if (engine::GameObject* marker = debugTransform.Get())
        marker->GetTransform().SetPosition(mouseWorldPosition);
    // A 0.02 s frame gives a share of 0.4; from 0.05 s on, the clamp makes it a full turn.
    TurnBodyToward(mouseWorldPosition, std::clamp(dt * 20, 0.0f, 1.0f));
    if (!canShoot) {
        if (float* rig = CurrentActiveRig()) *rig = 1;
        canShoot = true;
    }
    if (aim && CheckForObstacles()) CloseScoping();
}

// Probes twice over the same distance: from the checker object if there is one, then from the aim
// view's target. The second ray starts 0.1 behind the target. Without either object nothing counts
// as blocked.
bool MCAdditionController::CheckForObstacles() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    if (engine::GameObject* checker = ObstacleCheckerTransform.Get()) {
        const engine::Transform& t = checker->GetTransform();
        if (physics.Raycast(t.Position(), t.Forward(), maxObstacleDistance, aimCollidesLayerMask))
            return true;
    }
    const engine::FollowView* view = aimVirtualCamera.Get();
    engine::GameObject* target = view ? view->followTarget.Get() : nullptr;
    if (!target) return false;
    const engine::Transform& t = target->GetTransform();
    return physics
        .Raycast(t.Position() - t.Forward() * 0.1f, t.Forward(), maxObstacleDistance,
                 aimCollidesLayerMask)
        .has_value();
}

void MCAdditionController::SetFollowTarget(engine::GameObject* target) {
    if (MobileCharacterController* character = Character()) character->FollowCameraTarget = target;
}

void MCAdditionController::SetAimingBool(bool value) {
    MobileCharacterController* character = Character();
    if (character && character->anim) character->anim->SetBool("Aiming", value);
}

void MCAdditionController::ChangeAimState() {
    // Tested before the toggle, so a blocked press ends with the scope closed whichever state it
    // was in.
    if (CheckForObstacles()) {
        CloseScoping();
        return;
    }
    aim = !aim;
    if (engine::FollowView* view = aimVirtualCamera.Get()) view->SetEnabled(aim);
    if (engine::Image* crosshair = crosshairImage.Get()) crosshair->SetEnabled(!aim);
    if (aim) {
        // Without an anchor of its own, scoping follows the normal camera root.
        engine::GameObject* anchor = aimAnchor ? aimAnchor.Get() : dfCamRoot.Get();
        if (engine::FollowView* view = aimVirtualCamera.Get()) view->followTarget = anchor;
        SetFollowTarget(anchor);
        if (heldModelName == "Custom SMG") SetAimingBool(true);
    } else {
        SetFollowTarget(dfCamRoot.Get());
        SetAimingBool(false);
    }
}

// Sets every part to its closed state instead of toggling, because ChangeAimState may call it when
// the scope is not open.
void MCAdditionController::CloseScoping() {
    aim = false;
    if (engine::FollowView* view = aimVirtualCamera.Get()) view->SetEnabled(false);
    if (engine::Image* crosshair = crosshairImage.Get()) crosshair->SetEnabled(true);
    SetFollowTarget(dfCamRoot.Get());
    SetAimingBool(false);
}

}  // namespace game
