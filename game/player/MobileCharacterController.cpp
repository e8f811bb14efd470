/*
 * Sets up the player's character and drives its frame loop. The constructor binds remote calls and
 * animation events, Configure reads the tunable fields, and ResolveReferences fills the links the
 * other steps rely on. Each frame Update turns the joystick value into running, idling or climbing
 * and then applies ground, gravity and movement, while LateUpdate turns the view. Both loops stop
 * at once on a copy without local authority, so such a copy is never moved from here. The start of
 * the owner's character travels from Start through CmdStart on the server to RpcStart on the
 * clients.
 */
#include "game/player/MobileCharacterController.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "engine/present/input/Joystick.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MCAdditionController.hpp"

namespace game {

using engine::Vec3;

// Ties each remote call's name to its method; sending goes by the method pointer, as in Start and
// CmdStart. The commands registered here carry a call budget, since clients send them, while the
// calls towards clients carry none.
MobileCharacterController::MobileCharacterController() {
    // Damage reports: one per landing or hit.
    RegisterCommand("CmdIntermediary", &MobileCharacterController::CmdIntermediary,
                    engine::CallBudget::Calls(10, 20));
    RegisterTargetRpc("TargetBloodEye", &MobileCharacterController::TargetBloodEye);
    RegisterClientRpc("RpcNewKillInfo", &MobileCharacterController::RpcNewKillInfo);
    RegisterTargetRpc("TargetDEATH", &MobileCharacterController::TargetDEATH);
    RegisterClientRpc("RpcSomeoneDied", &MobileCharacterController::RpcSomeoneDied);
    // Once per character start, and it goes on to every client.
    RegisterCommand("CmdStart", &MobileCharacterController::CmdStart,
                    engine::CallBudget::Calls(1, 4));
    RegisterClientRpc("RpcStart", &MobileCharacterController::RpcStart);
    // One of each per swing, and a swing takes at least ShortestSwing: about 2 a second.
    constexpr auto kSwings = engine::CallBudget::Calls(4, 8);
    RegisterCommand("CmdCheckDurability", &MobileCharacterController::CmdCheckDurability, kSwings);
    RegisterCommand("CmdGeherResource", &MobileCharacterController::CmdGeherResource, kSwings);
    RegisterCommand("CmdHitBlock", &MobileCharacterController::CmdHitBlock, kSwings);
    RegisterCommand("CmdHitObject", &MobileCharacterController::CmdHitObject, kSwings);
    RegisterCommand("CmdHitLootBox2", &MobileCharacterController::CmdHitLootBox2, kSwings);
    RegisterTargetRpc("TargetCheckItemInHandAfterBreakingWeapon",
                      &MobileCharacterController::TargetCheckItemInHandAfterBreakingWeapon);
    RegisterRelayCalls();
    BindEvent("HitGather", [this](const engine::EventArgs&) { HitGather(); });
    BindEvent("OnEndPunchChecker", [this](const engine::EventArgs&) { OnEndPunchChecker(); });
}

void MobileCharacterController::Configure(const engine::FieldReader& fields) {
    fields.Read("runningSpeed", runningSpeed);
    fields.Read("Gravity", Gravity);
    fields.Read("FallTimeout", FallTimeout);
    fields.Read("GroundedOffset", GroundedOffset);
    fields.Read("GroundedRadius", GroundedRadius);
    fields.Read("GroundLayers", GroundLayers);
    fields.Read("rotationSpeed", rotationSpeed);
    fields.Read("minPitch", minPitch);
    fields.Read("maxPitch", maxPitch);
    fields.Read("recoilHorizontal", recoilHorizontal);
    fields.Read("recoilVertical", recoilVertical);
    fields.Read("recoilRecoverySpeed", recoilRecoverySpeed);
    fields.Read("initialDegree", initialDegree);
    fields.Read("distance", distance);
    fields.Read("dmgByPunch", dmgByPunch);
    fields.Read("allTargetLayerMask", allTargetLayerMask);
    fields.Read("cooldownDuration", cooldownDuration);
    // Some fields from here on are child names or paths rather than references; ResolveReferences
    // looks them up later. They must be read before its first run, because a child already found
    // under a default name is not searched for again.
    fields.Read("groundTarget", groundTargetName);
    fields.Read("followCameraTarget", followCameraTargetName);
    fields.Read("postProcessing_anim", postProcessingAnimPath);
    fields.Read("FootstepAudioClips", FootstepAudioClips);
    fields.Read("footStepsAudioSource", footstepSourcePath);
    fields.Read("LandingAudioClip", LandingAudioClip);
    fields.Read("FootstepAudioVolume", FootstepAudioVolume);
    fields.Read("FistSwingClip", FistSwingClip);
    fields.Read("SpearSwingClip", SpearSwingClip);
    fields.Read("AxeSwingClip", AxeSwingClip);
    fields.Read("BowLoadingClip", BowLoadingClip);
    fields.Read("BowShotClip", BowShotClip);
    // The member's initial value matches only the default timeout, so the countdown is reloaded
    // from the value just read.
    _fallTimeoutDelta = FallTimeout;
}

// Worked example: a fall of 6 gives 1 and a fall of 10 gives 5^1.7, about 15.4, so 15. Just above
// the limit the truncation still yields nothing: 5.5 gives about 0.3, so 0.
int MobileCharacterController::FallDamage(float height) {
    // Written as a negation so that a NaN height also returns 0. It also keeps a negative base
    // away from pow, which would return NaN for this fractional exponent.
    if (!(height > 5)) return 0;
    return static_cast<int>(std::pow(height - 5, 1.7f));
}

// With a network identity only ownership decides; the world's role counts only without one, so an
// identity-less object on a server has no authority.
bool MobileCharacterController::HasLocalAuthority() const {
    const engine::NetworkIdentity* identity = NetIdentity();
    return identity ? identity->IsOwned() : GetWorld().GetRole() == engine::World::Role::Client;
}

void MobileCharacterController::Awake() {
    ResolveReferences();
}

// Fills only what is still empty, so references set beforehand survive and repeated calls are
// harmless. Start calls it again to pick up what could not be found at Awake.
void MobileCharacterController::ResolveReferences() {
    engine::GameObject& self = GetGameObject();
    if (!anim) anim = self.GetComponentInChildren<engine::Animator>(true);
    if (!characterController)
        characterController = self.GetComponent<engine::CharacterController>();
    if (!mCAdditionController) mCAdditionController = self.GetComponent<MCAdditionController>();
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    if (!craftManager) craftManager = self.GetComponent<CraftManager>();
    if (!quickslotInventory) quickslotInventory = self.GetComponent<QuickslotInventory>();
    // Collected only into an empty list; otherwise the second call would add every box twice.
    if (hitBoxes.empty())
        for (HitBox* box : self.GetComponentsInChildren<HitBox>(true)) hitBoxes.push_back(box);
    if (!indicators) indicators = self.GetComponent<Indicators>();
    if (!groundTarget) groundTarget = self.FindChild(groundTargetName);
    if (!FollowCameraTarget) FollowCameraTarget = self.FindChild(followCameraTargetName);
    if (!postProcessing_anim)
        postProcessing_anim = self.FindChildComponent<engine::Animator>(postProcessingAnimPath);
    if (!footStepsAudioSource)
        footStepsAudioSource = self.FindChildComponent<engine::AudioSource>(footstepSourcePath);
    // The joystick and the camera are looked up on clients only, so elsewhere they stay null
    // unless set from outside.
    if (GetWorld().GetRole() != engine::World::Role::Client) return;
    if (!joystick) joystick = GetWorld().FindObjectOfType<engine::Joystick>();
    if (!mainCamera)
        if (engine::Camera* camera = engine::Camera::Main(GetWorld()))
            mainCamera = &camera->GetGameObject();
}

// The part before the authority check runs on every copy, the server's included; the rest is for
// the owner alone.
void MobileCharacterController::Start() {
    ResolveReferences();
    _fallTimeoutDelta = FallTimeout;
    // Both height marks begin where the character stands, since their default of 0 may be far from
    // its real height.
    maxFloatingHeight = minFloatingHeight = Height();
    maxDistance = distance;
    SetAnimBool("Sleep", false);
    if (!HasLocalAuthority()) return;
    // The owner's own rays skip its hit boxes, which others' rays find on the layer "Player".
    for (const engine::Ref<HitBox>& box : hitBoxes)
        if (HitBox* hitBox = box.Get())
            hitBox->GetGameObject().SetLayer(engine::Layers::IgnoreRaycast);
    SetAimAddition(true);
    // Ray casts leave the owner's own body out by default, and ladder zones react to it.
    GetGameObject().SetLayer(engine::Layers::IgnoreRaycast);
    ApplySensitivity();
    // A character played offline has no identity and therefore no server to tell.
    if (NetIdentity()) SendCommand(&MobileCharacterController::CmdStart);
}

void MobileCharacterController::Update() {
    if (!HasLocalAuthority()) return;
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    Rescue();
    const engine::Vec2 stick = joystick ? joystick->Value() : engine::Vec2(0);
    const float h = stick.x, v = stick.y;
    // Letting go of the stick clears the smoothed axes at once; only movement is eased.
    if (h == 0 && v == 0) {
        horizontal = vertical = 0;
        SetAimAddition(true);
        // Climbing ends the frame here and in the other branch, so the ground check, gravity and
        // normal movement below are skipped on a ladder.
        if (climbing) return LadderStep(dt);
        IdleStep(dt);
    } else {
        // Share of the remaining gap closed this frame. At 60 frames a second it is about 0.13, so
        // a stick pushed from 0 to 1 reads 0.13, then 0.25. From 0.125 seconds a frame upwards the
        // clamp holds it at 1, which prevents overshoot.
        const float t = std::clamp(dt * 8, 0.0f, 1.0f);
        horizontal += (h - horizontal) * t;
        vertical += (v - vertical) * t;
        if (climbing) return LadderStep(dt);
        // Run receives the raw stick; the eased values stay in the members.
        Run(h, v);
    }
    GroundedCheck();
    JumpAndGravity();
    TravelAndMove(dt);
}

void MobileCharacterController::LateUpdate() {
    if (!HasLocalAuthority()) return;
    CameraRotation();
    UpdateCompass();
}

// Keeps the flag that Update branches on and the animator's state in step, so climbing should be
// changed through here.
void MobileCharacterController::SetCl(bool value) {
    climbing = value;
    SetAnimBool("Climbing", value);
}

bool MobileCharacterController::IsAnimationPlaying(std::string_view stateName) const {
    return anim && anim->IsInState(stateName, 0);
}

// Switches only on a real change, because Update asks for it on every idle frame.
void MobileCharacterController::SetAimAddition(bool on) {
    if (MCAdditionController* addition = mCAdditionController.Get();
        addition && addition->Enabled() != on)
        addition->SetEnabled(on);
}

float MobileCharacterController::Height() const {
    return GetTransform().Position().y;
}

void MobileCharacterController::SetAnimBool(std::string_view name, bool value) {
    if (anim) anim->SetBool(name, value);
}

bool MobileCharacterController::AnimBool(std::string_view name) const {
    return anim && anim->GetBool(name);
}

void MobileCharacterController::SetAnimFloat(std::string_view name, float value) {
    if (anim) anim->SetFloat(name, value);
}

// Without an animator the result is 0, which a caller cannot tell from a real 0.
float MobileCharacterController::AnimFloat(std::string_view name) const {
    return anim ? anim->GetFloat(name) : 0.0f;
}

void MobileCharacterController::CmdStart() {
    // Once per start of the owner's client: a repeat would only echo to every client.
    if (OwnerConnection() == startedBy) return;
    // Remembering the connection, not just a flag, lets a new owner connection wake the character
    // again.
    startedBy = OwnerConnection();
    SetAnimBool("Sleep", false);
    SendRpc(&MobileCharacterController::RpcStart);
}

// Start clears the flag once per copy; this reaches copies that were already running when the
// owner's client started.
void MobileCharacterController::RpcStart() {
    SetAnimBool("Sleep", false);
}

}  // namespace game
