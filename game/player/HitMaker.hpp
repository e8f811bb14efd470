#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/present/ui/PointerHandler.hpp"
#include "game/items/inventory/ThrowArc.hpp"

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class InventoryManager;
class MobileCharacterController;
class QuickslotInventory;
struct Inventory_Script;

// The hit button of the owner's phone, by the item in the selected hot-bar slot: a punch with
// the empty hand, a tool swing ("Hit"), a spear thrust ("HitSpear"), the bow's draw and shot,
// the revolver's and the shotgun's shots, the sub-machine gun's burst, a throwable's arc and the
// satchel's throw. Shots are rays from `raycastOrigin`; what they meet the character reports.
class HitMaker : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view BowModel = "WoodenBow";
    static constexpr std::string_view RevolverModel = "Revolver";
    static constexpr std::string_view SmgModel = "Custom SMG";
    static constexpr std::string_view ShotgunModel = "DoubleBarrelShotgun";
    static constexpr std::string_view SpearModel = "WoodenSpear";
    static constexpr std::string_view SatchelModel = "SatchelCharge";
    static constexpr std::string_view GrenadeModel = "HomemadeGrenade";
    // The one-sided yaw of a revolver or sub-machine-gun shot, in degrees.
    static constexpr float ShotYaw = 5.0f / 13.0f;
    static constexpr float FullDrawCoefficient = 1.15f;
    static constexpr float RestCoefficient = 0.85f;

    engine::Ref<engine::Animator> anim;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<MobileCharacterController> mobileCharacterController;
    engine::Ref<engine::GameObject> bowSpreadUI;
    engine::Vec3 originalScale{65, 65, 1};
    float damageCoefficient = RestCoefficient;
    engine::Ref<engine::GameObject> raycastOrigin;
    float raycastDistance = 500;
    engine::Layers::Mask hitLayers =
        engine::Layers::DefaultRaycast & ~engine::Layers::Bit(engine::Layers::ItemsPickUpChecker);
    std::string arrowTemplate = "ArrowFlight";
    float shootForce = ArrowArc.speed;
    float gravityBow = -ArrowArc.gravity;
    float maxTrajectoryTime = 5;
    engine::Ref<engine::GameObject> startTransform;
    engine::Ref<engine::LineRenderer> lineRendererForGrenade;
    engine::Ref<engine::GameObject> endPointSphere;
    int segmentCount = 50;
    float segmentScale = GrenadeArc.spacing;
    float initialVelocity = GrenadeArc.speed;
    float gravity = GrenadeArc.gravity;
    std::vector<engine::Vec3> trajectoryPoints1;
    bool canShoot = true;
    bool isReloading = false;
    int pelletsPerShot = 10;

    void PressHitButton();
    // Also when a screen opens over the controls.
    void ReleaseHitButton();
    // The bow's draw has started, and the bow is released (animation events).
    void StartAiming();
    void ShootArrow();
    void ReloadCurrentWeapon();
    bool CheckAmmo() const;
    void StopShooting();
    bool IsAnimationPlaying(std::string_view animationName) const;
    engine::Vec3 GetSpreadDirection(float spreadAngle);
    const std::vector<engine::Vec3>& GetTrajectory1Points() const { return trajectoryPoints1; }
    // The throw arc of this frame from `startTransform` (two points when the way from the aim
    // origin to the hand is blocked), and its drawing while aiming.
    void CalculateTrajectory();
    void DrawTrajectory();
    // The arrow's path from `start`: a point each 0.05 s for `maxTrajectoryTime`.
    std::vector<engine::Vec3> CalculateArrowTrajectory(engine::Vec3 start,
                                                       engine::Vec3 velocity) const;
    // Makes the ranged parts on the owner's phone: `camera` is the aim origin.
    void AttachRangedParts(engine::GameObject& character, engine::GameObject& camera,
                           engine::GameObject& canvas);
    // Obstacles of the throw arc: everything but the layers a throw passes through.
    static engine::Layers::Mask ArcObstacles();

    unsigned HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const engine::PointerEventData&) override { PressHitButton(); }
    void OnPointerUp(const engine::PointerEventData&) override { ReleaseHitButton(); }

protected:
    void OnDisable() override { ReleaseHitButton(); }
    void Update() override;

private:
    const Inventory_Script* SelectedItem() const;
    const engine::GameObject* HeldModel() const;
    void PressWeapon(const Inventory_Script& item);
    void PressFirearm(const Inventory_Script& item, std::string_view model);
    void SetBool(const char* name, bool value);
    void ShowArc(bool shown);
    // One ray of a gun from `origin` along `direction` with its base damage.
    void ShotRay(const engine::Vec3& origin, const engine::Vec3& direction, int baseDamage);
    engine::Vec3 Muzzle() const;
    engine::Vec3 Turned(const engine::Vec3& forward, float pitch, float yaw) const;
    void ShootArrowNew();
    void DisableBowUI();
    engine::Routine RevolverShot(const Inventory_Script* item);
    engine::Routine Burst(const Inventory_Script* item, int ammoCount);
    engine::Routine ShotgunBlast(const Inventory_Script* item);
    engine::Routine BowSpread();
    engine::Routine FollowDistance(float target);

    engine::RoutineHandle spreadRoutine;
    engine::RoutineHandle burstRoutine;
    engine::RoutineHandle distanceRoutine;
};

}  // namespace game
