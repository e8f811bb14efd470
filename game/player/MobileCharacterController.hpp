#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/CharacterDamage.hpp"

namespace engine {
class Animator;
class CharacterController;
class GameObject;
class Image;
class Joystick;
class Transform;
}  // namespace engine

namespace game {

class MCAdditionController;

// The player's character. On the copy its client owns it moves the body through the capsule
// controller (joystick, run, crouch, jump, ladders, gravity, fall damage, the rescue from below
// the world) and turns the look target from touch drags; every other copy, and the server's,
// only follows the pose that the transform synchronisation brings.
class MobileCharacterController : public engine::NetworkBehaviour, public CharacterDamage {
public:
    MobileCharacterController();
    void Configure(const engine::FieldReader& fields) override;

    // References (found by name when not set: the children "GroundTarget" and "CameraRoot",
    // the object's Animator and CharacterController, the scene's Joystick and main camera).
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<MCAdditionController> mCAdditionController;
    engine::Ref<engine::GameObject> groundTarget;
    engine::Ref<engine::GameObject> FollowCameraTarget;
    engine::Ref<engine::Image> compassImage;

    // Movement.
    float runningSpeed = 4;
    float currentSpeed = 0;
    float horizontal = 0;
    float vertical = 0;
    engine::Vec3 movingVector{0};
    float verticalVelocity = 0;
    float Gravity = -15;
    float _terminalVelocity = 53;
    float FallTimeout = 0.15f;
    float _fallTimeoutDelta = 0.15f;
    float _damageableFallingTime = 0;
    float maxFloatingHeight = 0;
    float minFloatingHeight = 0;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    engine::Layers::Mask GroundLayers = engine::Layers::DefaultRaycast;
    bool isJumping = false;
    bool isCrouching = false;
    bool isShooting = false;  // set by the weapon logic while it fires
    engine::Ref<engine::GameObject> targetLadderTransform;

    // Look.
    float _followTargetPitch = 0;
    float _followTargetYaw = 0;
    float yaw = 0;
    float pitch = 0;
    float rotationSpeed = 1;
    float minPitch = -60;
    float maxPitch = 60;
    std::map<int, bool> touchDictionary;
    float currentRecoilX = 0;
    float currentRecoilY = 0;
    float targetRecoilX = 0;
    float targetRecoilY = 0;
    float recoilHorizontal = 0.5f;
    float recoilVertical = 2;
    float recoilRecoverySpeed = 5;
    float initialDegree = 160;
    float distance = 5;
    float maxDistance = 2.55f;

    static constexpr float kRescueHeight = -50;
    static constexpr float kStandingHeight = 1.78f;
    static constexpr float kCrouchingHeight = 1.18f;
    static engine::Vec3 StandingCenter() { return {0, 0.9106073f, 0}; }
    static engine::Vec3 CrouchingCenter() { return {0, 0.6f, 0}; }

    // Damage of a fall of `height` units: none up to 5, else (height - 5)^1.7, truncated.
    static int FallDamage(float height);
    // Degrees of look per unit of touch movement, before the sensitivity.
    static float LookFactor(bool slowed) { return slowed ? 0.09f : 0.25f; }
    // Where the compass strip starts for a camera yaw, in [0, 1].
    static float CompassOffset(float cameraYawDegrees, float initialDegree);

    bool isClimbing() const { return climbing; }
    void SetCl(bool value);

    // Controls and the steps of one frame.
    void OnJumpBtn();
    void OnCrouchingButtonClick();
    void OffCrouching();
    void RepelAndJump(engine::Vec3 direction);
    bool IsAnimationPlaying(std::string_view stateName) const;
    void Run(float h, float v);
    void GroundedCheck();
    void JumpAndGravity();
    void ApplyFallDamage();
    void CameraRotation();
    void UpdateCompass();
    void ApplyRecoil();
    void ApplySensitivity();
    bool IsPointerOverUIObject(engine::Vec2 screenPosition) const;

    // Finds the references left unset (see above); runs when the component wakes and starts.
    void ResolveReferences();

    // Whether this copy moves itself: the one its client owns (on a client, an object without a
    // network identity, played offline, is its own).
    bool HasLocalAuthority() const;

    // Remote calls.
    void CmdIntermediary(int dmg, std::uint32_t targetId, std::string causeOfDeath);
    void IntermediaryHIT(int dmg, std::uint32_t targetId, const std::string& causeOfDeath) override;
    void CmdStart();
    void RpcStart();

    // On the server, the nickname of the account that owns this character.
    std::string forServerCurrentModelClientNickname;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Rescue();
    void IdleStep(float dt);
    void LadderStep(float dt);
    void TravelAndMove(float dt);
    // The main camera's flat forward and right axes; world z and x without a camera.
    std::pair<engine::Vec3, engine::Vec3> CameraAxes() const;
    void SetAimAddition(bool on);
    bool AimingNow() const;
    float Height() const;
    void SetCapsule(float height, const engine::Vec3& center);
    void TouchLook();
    engine::Routine JumpRoutine();
    engine::Routine PushOffRoutine(engine::Vec3 direction);

    // Animator access that tolerates a copy without an animator (the server's).
    void SetAnimBool(std::string_view name, bool value);
    bool AnimBool(std::string_view name) const;
    void SetAnimFloat(std::string_view name, float value);
    float AnimFloat(std::string_view name) const;

    bool climbing = false;
    std::string groundTargetName = "GroundTarget";
    std::string followCameraTargetName = "CameraRoot";
};

}  // namespace game
