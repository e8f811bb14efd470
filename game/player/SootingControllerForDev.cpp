/*
 * Turns a held button into a local automatic gun. Pointer down starts the Fire routine and pointer
 * up stops it, with the fire handle deciding whether a burst is already running. Each shot casts a
 * ray from the muzzle and passes the end point to a MoveBullet routine of its own, which carries
 * the visual there and destroys it.
 */
#include "game/player/SootingControllerForDev.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/player/LookRotation.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

void SootingControllerForDev::Awake() {
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (!button) return;
    // The listeners hold a Ref and test it on each event, so a press that arrives after this
    // component is gone does nothing.
    engine::Ref<SootingControllerForDev> self(this);
    button->onPointerDown.AddListener([self](const engine::PointerEventData&) {
        if (self) self->Press();
    });
    button->onPointerUp.AddListener([self](const engine::PointerEventData&) {
        if (self) self->StopShooting();
    });
}

// The Firing test keeps a repeated press from starting a second loop, whose handle would replace
// the first and leave that one unstoppable.
void SootingControllerForDev::Press() {
    if (!Firing()) fire = StartRoutine(Fire());
}

// Clears the flag here because the stopped routine never gets past its loop to do so. Bullets in
// flight have their own routines and still arrive.
void SootingControllerForDev::StopShooting() {
    StopRoutine(fire);
    fire = {};
    if (MobileCharacterController* controller = mobileCharacterController.Get())
        controller->isShooting = false;
}

engine::Routine SootingControllerForDev::Fire() {
    engine::World& world = GetWorld();
    if (MobileCharacterController* controller = mobileCharacterController.Get())
        controller->isShooting = true;
    while (true) {
        // Looked up again on each pass, since the controller or muzzle can vanish while the
        // routine is suspended.
        MobileCharacterController* controller = mobileCharacterController.Get();
        auto* addition = controller ? controller->mCAdditionController.Get() : nullptr;
        engine::GameObject* muzzle = bulletStartTransform.Get();
        if (!addition || !addition->canShoot || !muzzle) {
            // Waits instead of ending, so a held button resumes once shooting is allowed; without
            // the wait the loop would never yield.
            co_await engine::NextFrame{};
            continue;
        }
        if (engine::Animator* animator = anim.Get()) animator->Play("Rifle Aim Fire");
        const engine::Vec3 from = muzzle->GetTransform().Position();
        const float spread = world.GetRandom().Range(0.0f, MaxSpreadDegrees);
        const engine::Vec3 direction = engine::EulerDegrees(0, spread, 0) *
                                       glm::normalize(addition->mouseWorldPosition - from);
        // A ray that hits nothing leaves the bullet flying the full RayLength.
        engine::Vec3 end = from + direction * RayLength;
        if (auto hit = engine::PhysicsWorld::Of(world).Raycast(from, direction, RayLength)) {
            world.GetLog().Info("Hit: " + hit->object->Name());
            end = hit->point;
        }
        if (engine::GameObject* bullet = bulletTemplate.empty()
                                             ? nullptr
                                             : engine::Assets::Of(world).Instantiate(
                                                   bulletTemplate, from, LookRotation(direction)))
            StartRoutine(MoveBullet(bullet, end));
        controller->ApplyRecoil();
        world.GetLog().Info("Shooting...");
        co_await engine::WaitSeconds{ShotInterval};
    }
}

engine::Routine SootingControllerForDev::MoveBullet(engine::Ref<engine::GameObject> bullet,
                                                    engine::Vec3 end) {
    while (engine::GameObject* object = bullet.Get()) {
        const engine::Vec3 position = object->GetTransform().Position();
        const float left = glm::length(end - position);
        // Stopping above zero distance also keeps the division by left below well defined.
        if (left <= ArrivalDistance) {
            co_await engine::WaitSeconds{BulletAfterArrival};
            // Resolved again because the bullet may have been destroyed during the wait.
            if (engine::GameObject* gone = bullet.Get()) GetWorld().Destroy(gone);
            co_return;
        }
        const float step = BulletSpeed * static_cast<float>(GetWorld().GetClock().DeltaTime());
        // Lands exactly on end rather than overshooting: at 0.02 s a step is 2 units, so 1.5 units
        // left goes straight to end.
        object->GetTransform().SetPosition(
            step >= left ? end : position + (end - position) / left * step);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
