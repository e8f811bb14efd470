/*
 * Each frame casts a ray through the screen centre to find an aim point, then lets the aim input
 * decide between the aim view with the body turning to that point and ordinary turning with
 * movement.
 */
#include "game/player/ThirdPersonShooterController.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/Screen.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/FollowView.hpp"
#include "game/player/AimBodyTurn.hpp"
#include "game/player/BodyTurn.hpp"

namespace game {

void ThirdPersonShooterController::Awake() {
    // Searches by dynamic_cast over all components; if several match, the last one wins.
    for (engine::Component* component : GetGameObject().GetComponents<engine::Component>())
        if (auto* found = dynamic_cast<AimBodyTurn*>(component)) controller = found;
}

void ThirdPersonShooterController::Update() {
    engine::World& world = GetWorld();
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera || !controller) return;
    const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    const engine::Ray ray =
        camera->ScreenPointToRay({screen.Width() * 0.5f, screen.Height() * 0.5f});
    const auto hit = engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction,
                                                             AimRayLength, aimCollidesLayerMask);
    // On a miss the point lies 99 units along the ray, not at its full 999.
    const engine::Vec3 aimPoint = hit ? hit->point : ray.origin + ray.direction * MissDistance;
    if (engine::GameObject* marker = debugTransform.Get())
        marker->GetTransform().SetPosition(aimPoint);
    const bool aiming = controller->AimInput();
    if (engine::FollowView* view = aimVirtualCamera.Get()) view->GetGameObject().SetActive(aiming);
    // Set before the early return so that releasing aim gives turning back to movement.
    controller->SetTurnWithMovement(!aiming);
    if (!aiming) return;
    const float dt = static_cast<float>(world.GetClock().DeltaTime());
    // The clamped factor is frame-time based: 0.02 s gives 0.4, and 0.05 s or longer gives the
    // full 1.
    TurnForwardToward(GetTransform(), aimPoint - GetTransform().Position(),
                      std::clamp(dt * TurnRate, 0.0f, 1.0f));
}

}  // namespace game
