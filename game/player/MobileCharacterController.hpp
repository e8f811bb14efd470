#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/CharacterDamage.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/inventory/ArrowPaths.hpp"
#include "game/player/AimBodyTurn.hpp"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class GameObject;
class Image;
class Joystick;
class Transform;
}  // namespace engine

namespace game {

class CraftManager;
class Indicators;
class InventoryManager;
class MCAdditionController;
class HitBox;
class HitMaker;
class QuickslotInventory;
struct Inventory_Script;

// The player's character. On the copy its client owns it moves the body through the capsule
// controller (joystick, run, crouch, jump, ladders, gravity, fall damage, the rescue from below
// the world) and turns the look target from touch drags; every other copy, and the server's,
// only follows the pose that the transform synchronisation brings.
class MobileCharacterController : public engine::NetworkBehaviour,
                                  public CharacterDamage,
                                  public AimBodyTurn {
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
    // Their isOpened flags stop the look: a drag over an open screen moves items, not the view.
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<CraftManager> craftManager;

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
    bool isShooting = false;       // set by the weapon logic while it fires
    bool turnWithMovement = true;  // running turns the body toward the movement

    bool AimInput() const override { return AimingNow(); }
    void SetTurnWithMovement(bool on) override { turnWithMovement = on; }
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
    // The rescue ray starts at this height above the fallen character and looks down.
    static constexpr float kRescueRayHeight = 800;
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
    // The inventory screen or the craft menu is open.
    bool ScreenOpen() const;

    // Finds the references left unset (see above); runs when the component wakes and starts.
    void ResolveReferences();

    // Whether this copy moves itself: the one its client owns (on a client, an object without a
    // network identity, played offline, is its own).
    bool HasLocalAuthority() const;

    // Damage and death. Causes of damage to one's own character, and the attacker's suffix.
    static constexpr std::string_view FallCause = "Fall";
    static constexpr std::string_view SuicideCause = "unknown force kill";
    static constexpr std::string_view CodeLockCause = "CodeLock";
    static constexpr std::string_view KillSuffix = " kill";
    static constexpr int SuicideDamage = 10000;
    // The largest damage coefficient of the character's hit boxes (the head's): a melee report
    // is at most the swing's damage times this.
    static constexpr float MaxHitBoxCoefficient = 2;
    engine::Ref<Indicators> indicators;
    engine::Ref<engine::Animator> postProcessing_anim;  // the owner camera's screen effects
    int dmgByPunch = 2;
    float cooldownDuration = 60;  // seconds between two suicides, on the phone and the server
    float lastClickTime = 0;
    // Server: the refund of the queue's crafts as a loot bag at this character.
    void CreateAdditionalRipLootFromCraft(CraftManager& targetCraftManager);
    void IntermediaryDeath(const std::string& _causeOfDeath);
    // Phone: the settings screen's suicide button.
    void OnSuicideBtnClick();

    // Remote calls.
    void CmdIntermediary(int dmg, std::uint32_t targetId, std::string causeOfDeath);
    void IntermediaryHIT(int dmg, std::uint32_t targetId, const std::string& causeOfDeath) override;
    void TargetBloodEye();
    void RpcNewKillInfo(std::string killInfo);
    void TargetDEATH(std::string _causeOfDeath);
    void RpcSomeoneDied();
    void CmdStart();
    void RpcStart();
    void CmdCheckDurability(std::int32_t targetSlot);
    void CmdGeherResource(std::int32_t _damage, std::int32_t _resourceId, std::int32_t _itemId,
                          std::int32_t _amount);
    void TargetCheckItemInHandAfterBreakingWeapon();
    // Server: a swing's hit on a block, a placed object or a loot box; dropped unless the
    // weapon is the swing's item, the target carries the component and lies within reach, and
    // this is the swing's first accepted hit. Inside a shot's budget or an arrow's open path
    // their own bounds judge the hit instead.
    void CmdHitBlock(std::uint32_t blockId, std::int32_t targetWeapon);
    void CmdHitObject(std::uint32_t objectId, std::int32_t targetWeapon);
    void CmdHitLootBox2(std::uint32_t targetId, std::int32_t _damage);

    float currentItemRange = 0;  // range of the held item for the current swing

    // The swing on the owner's phone. HitGather is the animation event at the impact frame of
    // every swing: one ray from the camera through the screen centre, for the held item's
    // range + RayExtra, and the hit command for what it met.
    void HitGather();
    // The attacker's feedback for a hit on a player: marker, sound, floating number.
    void HitEffects(int targetDamage);
    // One of punchAnimations, uniformly at random; a punch is playing until its end.
    void RandomPunch();
    // The end of a punch: another while the hit button is held ("Punching").
    void OnEndPunchChecker();

    static constexpr double HitMarkerSeconds = 0.15;
    static constexpr float DamageTextSpread = 45;
    engine::Layers::Mask allTargetLayerMask =
        engine::Layers::Bit(engine::Layers::Default) | engine::Layers::Bit(engine::Layers::Player) |
        engine::Layers::Bit(engine::Layers::PlacementObject) |
        engine::Layers::Bit(engine::Layers::Terrain) | engine::Layers::Bit(engine::Layers::Block) |
        engine::Layers::Bit(engine::Layers::BoxWithLoot) |
        engine::Layers::Bit(engine::Layers::Trees) | engine::Layers::Bit(engine::Layers::DoorFrame);
    std::string hitSound = "HitFlesh";  // played to the attacker when a player is hit
    std::vector<std::string> punchAnimations = {"Punch1", "Punch2"};
    bool isPunching = false;
    // This copy's hit boxes (clients only): on the layer "Player", and on the owner's phone on
    // layer 2 once its character starts, which rays skip.
    std::vector<engine::Ref<HitBox>> hitBoxes;
    std::string myNickName;  // the local player's nickname, for the cause of a kill
    engine::Ref<engine::GameObject> hitMarkerPanel;
    engine::Ref<engine::GameObject> damageTextParent;

    // Gathering. A node counts as reached within the held item's range + RayExtra +
    // ReachTolerance (latency, and the ray meets the node's surface, not its root); the server
    // accepts one hit per swing, the shortest swing less LatencySlack apart.
    static constexpr float RayExtra = 4;
    static constexpr float ReachTolerance = 3;
    static constexpr double ShortestSwing = 0.5;
    static constexpr double LatencySlack = 0.15;
    engine::Ref<QuickslotInventory> quickslotInventory;
    // Phone: the swing's hit on resource node `nodeIndex` (the ray found it): the wear of the
    // held tool, then the gathering command with the hand model's yield.
    void GatherHit(std::int32_t nodeIndex);

    // On the server, the nickname of the account that owns this character.
    std::string forServerCurrentModelClientNickname;

    // Relays and animation events: sounds, gun effects, arrow and bullet visuals.
    engine::Ref<HitMaker> hitMaker;
    std::vector<std::string> FootstepAudioClips;
    engine::Ref<engine::AudioSource> footStepsAudioSource;
    std::string LandingAudioClip;
    float FootstepAudioVolume = 0.3f;
    std::string FistSwingClip, SpearSwingClip, AxeSwingClip, BowLoadingClip, BowShotClip;
    // A footstep is heard within this distance of the listener's own character.
    static constexpr float FootstepRange = 40;
    // The server sends a footstep to players this much farther away still (they move meanwhile).
    static constexpr float FootstepMargin = 5;
    // How far a shot ray reaches, and the slack of the server's checks of it.
    static constexpr float RaycastDistance = 500;
    // A tracer starts at the muzzle: this near the server's copy of the shooter.
    static constexpr float MuzzleReach = 5;
    // An arrow's target lies this near one of its path's points.
    static constexpr float ArrowReach = 3;
    // The aim addition's rig comes back this long after a reload's end.
    static constexpr double ReloadRigDelay = 0.3;

    void CmdPlayFootstepSound();
    void RpcPlayFootstepSound();
    void CmdPlayShotEffects();
    void RpcPlayShotEffects();
    void CmdSpawnArrow(const PointList& trajectory);
    void RpcSpawnArrow(const PointList& trajectory);
    void CmdSpawnBullet(const engine::Vec3& startPos, const engine::Vec3& direction,
                        const engine::Vec3& hitPos);
    void RpcSpawnBullet(const engine::Vec3& startPos, const engine::Vec3& direction,
                        const engine::Vec3& hitPos);
    // Server: whether the world shows `target` from this character's eye or camera height, as
    // it stands or as its pose history has it a moment ago.
    bool InSight(const engine::GameObject& target) const;
    // Phone: what a shot ray or an arrow met, reported as the character reports ranged hits:
    // a hit box takes (int)(`damage` × its coefficient) (armour aside), a loot box `lootDamage`,
    // a placed object and (for shots only) a block the weapon `weaponId`.
    void ReportRangedHit(engine::GameObject& target, int damage, int lootDamage, int weaponId,
                         bool arrow);
    void SendSpawnBullet(const engine::Vec3& startPos, const engine::Vec3& direction,
                         const engine::Vec3& hitPos);
    void SendSpawnArrow(const std::vector<engine::Vec3>& trajectory);
    // A temporary 3D sound at the capsule's centre.
    void Play3DSound(const std::string& clip, float volume);
    // The inventory's reload has finished.
    void ReloadEnding();
    // The owner's animation events of shots, the bow and throws.
    void OnFootstep(float clipWeight);
    void OnLand(float clipWeight);
    void PlayShotEffects();
    void BowShotEnding();
    void GrenadeThrowEnding();
    void GrenadeThrowLastFrame();
    void GlobalExplosiveThrow();
    void GunReloadingSound();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Server: what the last swing of this character may do to another player.
    struct MeleeBound {
        bool allowed = false;
        int damage = 0;
        float range = 0;
    };
    MeleeBound SwingBound() const;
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

    // Server: what a report's damage comes from: the shot budget's firearm, an open arrow path
    // of the bow, or else the swing.
    struct Strike {
        const Inventory_Script* weapon = nullptr;
        engine::GameObject* target = nullptr;  // null: the report is dropped
        bool shot = false;
        ArrowPaths::Path* arrow = nullptr;
    };
    // The shot's or the arrow's strike at `netId` when a shot, or with `arrows` an arrow path
    // reaching the target, is open; nullopt when none is.
    std::optional<Strike> RangedStrike(std::uint32_t netId, bool arrows);
    // The ranged strike, else the swing's with the weapon `targetWeapon` names.
    Strike StrikeAt(std::uint32_t netId, std::int32_t targetWeapon, bool arrows);
    // Counts the strike: a shot's report, an arrow's one hit or the swing's.
    bool TakeStrike(const Strike& strike);
    // A shot's or an arrow's report on a player or a loot box; false when no shot or arrow
    // path is open for it (the swing's rules judge it then).
    bool RangedPlayerHit(int dmg, std::uint32_t targetId, const std::string& cause);
    bool RangedLootBoxHit(std::uint32_t targetId, std::int32_t damage);
    engine::Routine RestoreRigAfterReload();
    void RegisterRelayCalls();
    bool HoldsModel(std::string_view name) const;
    // Server: the connection whose start woke the character last.
    engine::ConnectionId startedBy = engine::kNoConnection;

    // Server: the item a block or object hit may name (see CmdHitBlock); null when none.
    const Inventory_Script* SwingWeapon(std::int32_t targetWeapon) const;
    // Server: the swing's item while its model is the one shown; null for the empty hand.
    const Inventory_Script* HeldSwingItem() const;
    // Server: the spawned object `netId` when it lies within the swing's reach.
    engine::GameObject* HitTarget(std::uint32_t netId, float range) const;
    // Server: whether a hit may count now (one per swing); notes it when it may.
    bool TakeSwing();
    // Phone: what the swing ray met, by its layer and tag; the hit box's own hit for a player.
    void DispatchHit(engine::GameObject& target, float damage);
    void GatherFromNode(engine::GameObject& node, const engine::Vec3& point,
                        const engine::Vec3& normal);
    // Phone: a short effect at a hit point, gone after AutoDestroy's time.
    void PlaceEffect(const engine::Vec3& point, const engine::Vec3& normal, bool fromNode,
                     bool tree);
    engine::Routine HideHitMarker();

    bool climbing = false;
    double lastAcceptedHit = -1e9;  // server: the clock time of the last gathering hit taken
    std::string groundTargetName = "GroundTarget";
    std::string followCameraTargetName = "CameraRoot";
    std::string postProcessingAnimPath;  // child path of the screen-effect animator
    std::string footstepSourcePath;      // child path of the footsteps' audio source
};

}  // namespace game
