/*
 * Turns the change of position between frames into smoothed speeds and sets the animator's
 * parameters from them. Start takes the first position, so that the first frame does not measure a
 * jump from the origin.
 */
#include "game/player/RemoteCharacterAnimation.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

namespace {
constexpr float kSmoothing = 8;  // per second; the relayed pose moves in small steps
}

void RemoteCharacterAnimation::Start() {
    lastPosition = GetTransform().Position();
}

void RemoteCharacterAnimation::Update() {
    const auto* character = GetGameObject().GetComponent<MobileCharacterController>();
    auto* animator = GetGameObject().GetComponent<engine::Animator>();
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    const engine::Vec3 position = GetTransform().Position();
    const engine::Vec3 moved = position - lastPosition;
    lastPosition = position;
    // lastPosition is already updated, so a skipped frame does not pile up into a burst of speed
    // later.
    if (!animator || dt <= 0 || (character && character->HasLocalAuthority())) return;
    // The share of the gap closed this frame: 0.16 at 0.02 s, and the whole gap from 0.125 s up,
    // where the clamp prevents overshoot.
    const float t = std::clamp(dt * kSmoothing, 0.0f, 1.0f);
    horizontalSpeed += (glm::length(engine::Vec3(moved.x, 0, moved.z)) / dt - horizontalSpeed) * t;
    verticalSpeed += (moved.y / dt - verticalSpeed) * t;
    const bool falling = verticalSpeed < -kFallSpeed;
    animator->SetFloat("magnitude", horizontalSpeed > kWalkSpeed ? 1.0f : 0.0f);
    animator->SetBool("Run", horizontalSpeed > kRunSpeed);
    animator->SetBool("IsFalling", falling);
    animator->SetBool("Grounded", !falling);
}

}  // namespace game
