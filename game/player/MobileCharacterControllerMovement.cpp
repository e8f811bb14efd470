// Movement of the owner's character: the per-frame steps, ladders, jumps, crouching, gravity,
// fall damage and the rescue from below the world.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/GroundTest.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/input/Joystick.hpp"
#include "game/player/BodyTurn.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

using engine::Vec3;

namespace {

// The share of the remaining distance to cover this frame. At rate 10, a frame of 0.02 s gives
// 0.2; one of 0.5 s is capped at 1, so a stall lands on the target rather than past it.
float Ease(float dt, float rate) {
    return std::clamp(dt * rate, 0.0f, 1.0f);
}

float Toward(float from, float to, float t) {
    return from + (to - from) * t;
}

std::string VectorText(const Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

constexpr float kGroundRayLength = 0.5f;
// Sets the climb's share of the direction in LadderStep, not its speed: the direction is
// normalised there and kClimbStep gives the units per second.
constexpr float kClimbSpeed = 0.5f;
constexpr float kClimbStep = 1.5f;
constexpr float kJumpVelocity = 6.6f;
constexpr double kJumpPhase = 0.1;  // seconds before the lift-off, and after it
constexpr float kPushOffTime = 0.2f;

}  // namespace

// Puts a character that fell below kRescueHeight back above the terrain at the same x and z. The
// ray starts high up and sees just the terrain layer, so buildings do not catch it. With no
// terrain under that point nothing moves, and the next call tries again.
void MobileCharacterController::Rescue() {
    const Vec3 position = GetTransform().Position();
    if (!(position.y < kRescueHeight)) return;
    engine::Log& log = GetWorld().GetLog();
    log.Info("tryToUp");
    auto hit = engine::PhysicsWorld::Of(GetWorld())
                   .Raycast(Vec3(position.x, kRescueRayHeight, position.z), Vec3(0, -1, 0), 1000,
                            engine::Layers::Bit(engine::Layers::Terrain));
    if (!hit) return;
    log.Info("The point of intersection with the terrain " + VectorText(hit->point));
    engine::CharacterController* controller = characterController.Get();
    // The controller is off while the transform is set directly. The return for a missed ray comes
    // earlier, so that path cannot leave it disabled.
    if (controller) controller->SetEnabled(false);
    GetTransform().SetPosition(hit->point + Vec3(0, 10, 0));
    if (controller) controller->SetEnabled(true);
}

// Fades the leftover velocity instead of zeroing it. TravelAndMove keeps using movingVector when
// the stick is at rest, so this is what makes the character glide to a stop.
void MobileCharacterController::IdleStep(float dt) {
    const float t = Ease(dt, 10);
    SetAnimFloat("x", Toward(AnimFloat("x"), 0, t));
    SetAnimFloat("y", Toward(AnimFloat("y"), 0, t));
    movingVector += (Vec3(0) - movingVector) * t;
    SetAnimBool("Run", false);
}

bool MobileCharacterController::AimingNow() const {
    const MCAdditionController* addition = mCAdditionController.Get();
    return AnimBool("Aiming") || (addition && addition->aim) || isShooting;
}

// Picks the speed and the animation for the stick's position; the move itself is made by
// TravelAndMove, which reads currentSpeed.
void MobileCharacterController::Run(float h, float v) {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    float factor = 1;
    // The scaling moves the threshold for running forward to a third of the stick's travel: 0.3
    // becomes 0.45 and walks, 0.4 becomes 0.6 and runs.
    const float scaledH = h * 1.5f, scaledV = v * 1.5f;
    // Crouching and walking exclude each other here, so a slow crouch has factor 0.5, not 0.5
    // times 0.6. Resetting both heights keeps a climb or drop made while crouched out of the fall
    // height.
    if (isCrouching) {
        factor *= 0.5f;
        maxFloatingHeight = minFloatingHeight = Height();
    } else if (scaledV <= 0.5f) {
        factor *= 0.6f;
    }
    const float t = Ease(dt, 5);
    if (AimingNow()) {
        SetAimAddition(true);
        // Caps the scaled input at 0.75, the value it has at half stick: 0.4 gives 0.6, and 0.9
        // gives 0.75.
        const auto animInput = [](float raw, float scaled) {
            return raw > 0.5f ? 0.75f : raw < -0.5f ? -0.75f : scaled;
        };
        SetAnimFloat("x", Toward(AnimFloat("x"), animInput(h, scaledH), t));
        SetAnimFloat("y", Toward(AnimFloat("y"), animInput(v, scaledV), t));
        SetAnimBool("Run", false);
        // Set at once, without easing, so raising the gun slows the character immediately: 3 when
        // moving forward, 1.8 when walking, 1.5 when crouched.
        currentSpeed = factor * 3;
        return;
    }
    if (scaledV > 0.5f) {
        SetAimAddition(false);
        SetAnimFloat("x", Toward(AnimFloat("x"), 0, t));
        SetAnimFloat("y", Toward(AnimFloat("y"), scaledV, t));
        SetAnimBool("Run", true);
        const auto [forward, right] = CameraAxes();
        const Vec3 wanted = forward * scaledV + right * scaledH;
        if (turnWithMovement && glm::length(wanted) > 0.1f)
            TurnForwardToward(GetTransform(), wanted, Ease(dt, 10));
    } else {
        SetAimAddition(true);
        SetAnimFloat("x", Toward(AnimFloat("x"), scaledH, t));
        SetAnimFloat("y", Toward(AnimFloat("y"), scaledV, t));
        SetAnimBool("Run", false);
    }
    currentSpeed = Toward(currentSpeed, factor * runningSpeed, t);
}

// One frame of climbing. If the ladder object is gone, climbing is switched off and the frame ends
// without a move.
void MobileCharacterController::LadderStep(float dt) {
    engine::GameObject* ladder = targetLadderTransform.Get();
    if (!ladder) {
        SetCl(false);
        return;
    }
    // Climbing counts as standing on the ground, and both heights follow the character, so height
    // gained on the ladder is not taken for a fall after leaving it.
    Grounded = true;
    SetAnimBool("Grounded", true);
    SetAnimBool("IsFalling", false);
    SetAnimBool("Run", false);
    maxFloatingHeight = minFloatingHeight = Height();
    float climb = 0;
    // Up wins over everything else; pulling down, or pushing sideways with no upward input, climbs
    // down.
    if (vertical > 0)
        climb = kClimbSpeed;
    else if (vertical < 0 || horizontal != 0)
        climb = -kClimbSpeed;
    verticalVelocity = climb;
    SetAnimFloat("ClimbSpeed", std::abs(climb) * 1.75f);
    Vec3 direction = ladder->GetTransform().Right() * horizontal + Vec3(0, climb, 0);
    const float length = glm::length(direction);
    // Normalised so that climbing and moving sideways together is no faster than either alone. The
    // length test avoids dividing by zero when the stick is at rest.
    direction = length < 0.00001f ? Vec3(0) : direction / length;
    if (engine::CharacterController* controller = characterController.Get())
        controller->Move(direction * dt * kClimbStep);
}

// Both axes are flattened, so looking up or down does not change the walking direction. Without a
// camera the world's z and x axes stand in.
std::pair<Vec3, Vec3> MobileCharacterController::CameraAxes() const {
    const engine::GameObject* camera = mainCamera.Get();
    if (!camera) return {Vec3(0, 0, 1), Vec3(1, 0, 0)};
    return {FlatDirection(camera->GetTransform().Forward()),
            FlatDirection(camera->GetTransform().Right())};
}

// Turns the stick into a velocity along the camera's axes and adds the vertical speed in a single
// move. Without input the last movingVector is kept, for IdleStep to fade.
void MobileCharacterController::TravelAndMove(float dt) {
    const auto [forward, right] = CameraAxes();
    const Vec3 direction = forward * vertical + right * horizontal;
    if (glm::length(direction) > 0) {
        Vec3 velocity = direction * currentSpeed;
        const float speed = glm::length(velocity);
        // Stops diagonals from being faster: a stick of (1, 1) at speed 4 would give 5.66 and is
        // cut to 4, while half a stick forward stays at 2.
        if (speed > currentSpeed && speed > 0) velocity *= currentSpeed / speed;
        movingVector = velocity;
    }
    SetAnimFloat("magnitude", currentSpeed > 0 ? glm::length(movingVector) / currentSpeed : 0.0f);
    if (engine::CharacterController* controller = characterController.Get())
        controller->Move(movingVector * dt + Vec3(0, verticalVelocity * dt, 0));
}

// Skipped during a jump's take-off, when the ground is still within reach of the test and would
// undo the Grounded = false set by JumpRoutine.
void MobileCharacterController::GroundedCheck() {
    if (isJumping) return;
    const Vec3 feet =
        groundTarget ? groundTarget->GetTransform().Position() : GetTransform().Position();
    Grounded =
        engine::GroundTest::Grounded(engine::PhysicsWorld::Of(GetWorld()), feet, GroundedOffset,
                                     GroundedRadius, kGroundRayLength, GroundLayers);
    SetAnimBool("Grounded", Grounded);
}

// Time in the air is counted in two stages: FallTimeout runs out first, and only then does the
// fall time grow and the highest point get tracked. Short hops and steps therefore do not count as
// falls.
void MobileCharacterController::JumpAndGravity() {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    if (climbing) {
        SetAnimBool("IsFalling", false);
        verticalVelocity = 0;
        return;
    }
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        SetAnimBool("IsFalling", false);
        // The landing height is stored before the damage is worked out, as the fall is the highest
        // point less this one. The highest point is reset afterwards, ready for the next fall.
        minFloatingHeight = Height();
        if (_damageableFallingTime > 1) ApplyFallDamage();
        _damageableFallingTime = 0;
        maxFloatingHeight = minFloatingHeight;
        // A small downward speed holds the character to the ground without building up from frame
        // to frame. An upward speed is left alone, so a lift-off is not cancelled.
        if (verticalVelocity < 0) verticalVelocity = -2;
    } else if (_fallTimeoutDelta >= 0) {
        _fallTimeoutDelta -= dt;
    } else {
        _damageableFallingTime += dt;
        maxFloatingHeight = std::max(maxFloatingHeight, Height());
        SetAnimBool("IsFalling", true);
    }
    if (verticalVelocity < _terminalVelocity) verticalVelocity += Gravity * dt;
}

// Runs on the owner's side and only reports the damage; CmdIntermediary on the server decides
// whether it counts. A highest point of 30 and a landing at 12 give a fall of 18.
void MobileCharacterController::ApplyFallDamage() {
    const float height = maxFloatingHeight - minFloatingHeight;
    const int damage = FallDamage(height);
    GetWorld().GetLog().Info("Fall height " + std::to_string(height) +
                             (damage > 0 ? ", damage " + std::to_string(damage) : ""));
    if (damage > 0 && NetIdentity())
        SendCommand(&MobileCharacterController::CmdIntermediary, damage, NetId(),
                    std::string("Fall"));
}

// The order decides what a press means: a crouching character just stands up, a climbing one
// pushes off the ladder, and one on the ground jumps. Presses during the air and landing
// animations are ignored.
void MobileCharacterController::OnJumpBtn() {
    if (!HasLocalAuthority()) return;
    if (IsAnimationPlaying("JumLand") || IsAnimationPlaying("InAir")) return;
    if (isCrouching) return OffCrouching();
    if (climbing) {
        Vec3 direction(0);
        if (engine::GameObject* ladder = targetLadderTransform.Get())
            direction = -FlatDirection(ladder->GetTransform().Up());
        RepelAndJump(direction);
        return;
    }
    if (Grounded) StartRoutine(JumpRoutine());
}

// Grounded is cleared at once, the upward speed comes after 0.1 s, and the ground test resumes at
// 0.2 s. Without isJumping, GroundedCheck could report ground again before the character has left
// it.
engine::Routine MobileCharacterController::JumpRoutine() {
    Grounded = false;
    isJumping = true;
    co_await engine::WaitSeconds{kJumpPhase};
    verticalVelocity = kJumpVelocity;
    JumpAndGravity();
    co_await engine::WaitSeconds{kJumpPhase};
    isJumping = false;
}

void MobileCharacterController::RepelAndJump(Vec3 direction) {
    StartRoutine(PushOffRoutine(direction));
}

// Moves the character a little each frame for about 0.2 s while the speed rises from 3 towards 4,
// some 0.7 units in all for a direction of length 1. A zero direction, as when the ladder is gone,
// moves nothing.
engine::Routine MobileCharacterController::PushOffRoutine(Vec3 direction) {
    float elapsed = 0;
    while (elapsed < kPushOffTime) {
        const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
        elapsed += dt;
        const float speed = 3 + std::min(elapsed / kPushOffTime, 1.0f);
        if (engine::CharacterController* controller = characterController.Get())
            controller->Move(direction * speed * dt);
        co_await engine::NextFrame{};
    }
}

// Starting to crouch needs ground underfoot; standing up again is allowed in the air too. The
// capsule changes with the flag, so the collision shape matches the pose.
void MobileCharacterController::OnCrouchingButtonClick() {
    if (!AnimBool("Crouching") && !Grounded) return;
    isCrouching = !isCrouching;
    SetAnimBool("Crouching", isCrouching);
    if (isCrouching)
        SetCapsule(kCrouchingHeight, CrouchingCenter());
    else
        SetCapsule(kStandingHeight, StandingCenter());
}

// Forces the standing state whatever the current one, unlike the toggle above, so calling it twice
// does no harm.
void MobileCharacterController::OffCrouching() {
    isCrouching = false;
    SetAnimBool("Crouching", false);
    SetCapsule(kStandingHeight, StandingCenter());
}

void MobileCharacterController::SetCapsule(float height, const Vec3& center) {
    if (engine::CharacterController* controller = characterController.Get()) {
        controller->SetHeight(height);
        controller->SetCenter(center);
    }
}

}  // namespace game
