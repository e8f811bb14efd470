/*
 * Turns presses and releases of the hit button into animator flags, gun shots, the bow's spread
 * ring and a throwable's arc, choosing by the selected slot's item and by the name of the model in
 * hand. Guns fire from routines that spend ammunition, cast rays through ShotRay and then wait out
 * the rate of fire. The bow's arrow comes from ShootArrow, which reads the ring scale and
 * damageCoefficient that StartAiming set moving. A release clears flags and stops a burst, but
 * lets a revolver or shotgun routine run on, because its last line sets canShoot again.
 */
#include "game/player/HitMaker.hpp"

#include "game/player/HitBox.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Arrow.hpp"
#include "game/player/GunEffects.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

using engine::Vec3;

namespace {

constexpr float kArrowStep = 0.05f;
constexpr double kSpreadSeconds = 1;
constexpr double kFollowSeconds = 0.45;
constexpr float kDrawnDistance = 1.15f;
constexpr float kRestDistance = 1.65f;
// The ring's scale at full draw. ShootArrowNew reads its x as the spread, so shrinking from 65 to
// 10 narrows the largest angle from 5 to about 0.77 degrees.
const Vec3 kDrawnRing{10, 10, 10};

}  // namespace

engine::Layers::Mask HitMaker::ArcObstacles() {
    using engine::Layers;
    // Starts from every layer and clears the exceptions, so a newly added layer blocks the arc
    // until it is listed here.
    Layers::Mask mask = Layers::All;
    for (int layer : {Layers::IgnoreRaycast, Layers::ItemsPickUpChecker, Layers::PlayerManager,
                      Layers::BaseConnection, Layers::WallConnection, Layers::CeilingConnection,
                      Layers::StairsConnection})
        mask &= ~Layers::Bit(layer);
    return mask;
}

// Null without a hot bar or a current slot. A non-null result therefore proves that both exist,
// which PressFirearm and ReloadCurrentWeapon rely on when they dereference them unchecked.
const Inventory_Script* HitMaker::SelectedItem() const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const InventorySlot* slot = hotBar ? hotBar->currentSlot.Get() : nullptr;
    return slot ? slot->Item() : nullptr;
}

const engine::GameObject* HitMaker::HeldModel() const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    return hotBar ? hotBar->itemInHand.Get() : nullptr;
}

void HitMaker::PressHitButton() {
    const Inventory_Script* item = SelectedItem();
    MobileCharacterController* character = mobileCharacterController.Get();
    // Anything that is neither a weapon nor a tool punches, just like the empty hand.
    if (!item || (item->itemType != ItemType::Weapon && item->itemType != ItemType::Tool)) {
        SetBool("Punching", true);
        // A press during a running punch does not pick another one.
        if (character && !character->isPunching) character->RandomPunch();
        return;
    }
    if (item->itemType == ItemType::Tool) {
        const InventoryManager* inventory = inventoryManager.Get();
        if (inventory && inventory->isOpened) return;
        return SetBool("Hit", true);
    }
    PressWeapon(*item);
}

void HitMaker::PressWeapon(const Inventory_Script& item) {
    const engine::GameObject* held = HeldModel();
    const std::string_view model = held ? std::string_view(held->Name()) : std::string_view();
    // The order of these tests matters: a long-range weapon never reaches the name tests below,
    // and a spear thrusts without showing an arc even if its item is marked throwable.
    if (item.longRangeWeapon) return PressFirearm(item, model);
    if (model == SpearModel) return SetBool("HitSpear", true);
    if (item.isThrowable) {
        SetBool("Aiming", true);
        return ShowArc(true);
    }
    if (model != SatchelModel) return;
    const auto* addition =
        mobileCharacterController ? mobileCharacterController->mCAdditionController.Get() : nullptr;
    // The satchel has no flag to hold; its animation is played directly, and not restarted while
    // it is still running.
    if (addition && addition->canShoot && !IsAnimationPlaying("ThrowExplosive") && anim)
        anim->Play("ThrowExplosive", 1);
}

void HitMaker::PressFirearm(const Inventory_Script& item, std::string_view model) {
    engine::Log& log = GetWorld().GetLog();
    if (model == BowModel) {
        // A release leaves HitBow true, so it is cleared before the next draw begins.
        SetBool("HitBow", false);
        if (CheckAmmo())
            SetBool("Aiming", true);
        else
            log.Info("Not enough ammo");
        return;
    }
    if (model != RevolverModel && model != SmgModel && model != ShotgunModel) return;
    const InventorySlot* slot = quickslotInventory->currentSlot.Get();
    // An empty gun spends the press on a reload attempt, which may itself decline.
    if (slot->ammo <= 0) {
        ReloadCurrentWeapon();
        return log.Info("Not enough ammo in Gun");
    }
    if (model == SmgModel) {
        // The ammunition loaded at the press becomes the burst's shot limit. The running test
        // keeps a second press from starting a parallel burst.
        if (!IsRoutineRunning(burstRoutine)) burstRoutine = StartRoutine(Burst(&item, slot->ammo));
        return;
    }
    // One cooldown serves both the revolver and the shotgun, so switching between them does not
    // shorten it. The sub-machine gun has returned above and paces itself.
    if (!canShoot) return log.Info("Cannot shoot yet, wait for cooldown.");
    StartRoutine(model == RevolverModel ? RevolverShot(&item) : ShotgunBlast(&item));
}

void HitMaker::ReleaseHitButton() {
    const engine::GameObject* held = HeldModel();
    const Inventory_Script* item = SelectedItem();
    // The bow is known by the model in hand, a throwable by the selected item.
    if (held && held->Name() == BowModel) {
        SetBool("HitBow", true);
    } else if (item && item->isThrowable) {
        SetBool("Aiming", false);
        ShowArc(false);
    }
    // Cleared whatever is selected now, since the item may have changed since the press and
    // OnDisable ends here too.
    SetBool("Hit", false);
    SetBool("Punching", false);
    SetBool("HitSpear", false);
    StopShooting();
}

// Stopping the burst during a wait skips its closing lines, so the handle and isShooting are reset
// here as well.
void HitMaker::StopShooting() {
    StopRoutine(burstRoutine);
    burstRoutine = {};
    if (MobileCharacterController* character = mobileCharacterController.Get())
        character->isShooting = false;
}

// Tells whether some inventory slot holds the weapon's ammunition item, matched by id. It looks
// neither at the amount nor at what is already loaded in the weapon.
bool HitMaker::CheckAmmo() const {
    const Inventory_Script* item = SelectedItem();
    const InventoryManager* inventory = inventoryManager.Get();
    if (!item || !item->ammoResource || !inventory) return false;
    return std::ranges::any_of(inventory->slots, [&](const auto& ref) {
        return ref.Get() && ref->Item() && ref->Item()->id == item->ammoResource->id;
    });
}

void HitMaker::ReloadCurrentWeapon() {
    const Inventory_Script* item = SelectedItem();
    // CheckAmmo must come before the capacity test: when it is true there is a selected item, and
    // so a slot to dereference.
    if (isReloading || !CheckAmmo() || quickslotInventory->currentSlot->ammo == item->capacity)
        return;
    isReloading = true;
    if (auto* addition = mobileCharacterController
                             ? mobileCharacterController->mCAdditionController.Get()
                             : nullptr) {
        if (float* rig = addition->CurrentActiveRig()) *rig = 0;
        addition->CloseScoping();
    }
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Reload");
}

bool HitMaker::IsAnimationPlaying(std::string_view animationName) const {
    return anim && anim->IsInState(animationName, 1);
}

// Pitch is applied first, about the horizontal right axis, then yaw about the world's up; both are
// in degrees. From forward (0, 0, 1), positive pitch tips the result towards -y and positive yaw
// turns it towards +x.
Vec3 HitMaker::Turned(const Vec3& forward, float pitch, float yaw) const {
    const Vec3 up(0, 1, 0);
    Vec3 right = glm::cross(up, forward);
    // Looking straight up or down makes the cross product zero, which cannot be normalized. The
    // negated comparison also catches NaN.
    if (!(glm::length(right) > 1e-5f)) right = Vec3(1, 0, 0);
    right = glm::normalize(right);
    const engine::Quat turn =
        glm::angleAxis(glm::radians(yaw), up) * glm::angleAxis(glm::radians(pitch), right);
    return turn * forward;
}

Vec3 HitMaker::GetSpreadDirection(float spreadAngle) {
    engine::Random& random = GetWorld().GetRandom();
    // Pitch and yaw are drawn independently, so the directions fill a square of plus or minus
    // spreadAngle degrees, not a round cone.
    const float pitch = random.Range(-spreadAngle, spreadAngle);
    const float yaw = random.Range(-spreadAngle, spreadAngle);
    return Turned(raycastOrigin->GetTransform().Forward(), pitch, yaw);
}

// Falls back from the held gun's bullet start to the aim origin, then to this component's own
// object.
Vec3 HitMaker::Muzzle() const {
    const engine::GameObject* held = HeldModel();
    const auto* effects = held ? held->GetComponent<GunEffects>() : nullptr;
    const engine::GameObject* muzzle = effects ? effects->bulletStartTransform.Get() : nullptr;
    if (muzzle) return muzzle->GetTransform().Position();
    return raycastOrigin ? raycastOrigin->GetTransform().Position() : GetTransform().Position();
}

void HitMaker::ShotRay(const Vec3& origin, const Vec3& direction, int baseDamage) {
    MobileCharacterController* character = mobileCharacterController.Get();
    const Inventory_Script* item = SelectedItem();
    // Where the bullet is shown to end on a miss; a hit replaces it.
    Vec3 end = raycastOrigin->GetTransform().Position() + direction * raycastDistance;
    if (const auto hit =
            HitBox::WeaponRaycast(GetWorld(), origin, direction, raycastDistance, hitLayers)) {
        end = hit->point;
        if (hit->object) {
            GetWorld().GetLog().Info("Hit: " + hit->object->Name());
            // Truncated, not rounded: at the rest coefficient 0.85 a base of 50 gives 42.5 and is
            // reported as 42, next to the plain 50. Guns share this coefficient with the bow's
            // draw.
            const int scaled = static_cast<int>(damageCoefficient * static_cast<float>(baseDamage));
            if (character && item)
                character->ReportRangedHit(*hit->object, scaled, baseDamage, item->id, false);
        }
    }
    // Sent for hits and misses alike, starting at the muzzle even when the ray itself began at the
    // aim origin.
    if (character) character->SendSpawnBullet(Muzzle(), direction, end);
}

engine::Routine HitMaker::RevolverShot(const Inventory_Script* item) {
    if (anim) anim->Play("Revolver_Shot", 1);
    canShoot = false;
    inventoryManager->CallDeductionAmmo(quickslotInventory->currentSlot.Get());
    // At most about 0.38 degrees to one side, or some 3.4 units at the default distance of 500.
    const Vec3 direction = Turned(raycastOrigin->GetTransform().Forward(), 0,
                                  GetWorld().GetRandom().Range(0.0f, ShotYaw));
    ShotRay(raycastOrigin->GetTransform().Position(), direction, item->damage);
    mobileCharacterController->ApplyRecoil();
    // Shots per minute become seconds: a rateOfFire of 120 waits 0.5 s. The lower bound of 1
    // prevents a division by zero and limits the wait to a minute.
    co_await engine::WaitSeconds{60.0 / std::max(item->rateOfFire, 1)};
    canShoot = true;
}

// Fires until ammoCount shots are spent or StopShooting ends it. The item is read again after each
// wait, so it has to outlive the whole burst. With 30 rounds and a rateOfFire of 600, shots come
// 0.1 s apart.
engine::Routine HitMaker::Burst(const Inventory_Script* item, int ammoCount) {
    MobileCharacterController* character = mobileCharacterController.Get();
    character->isShooting = true;
    for (int fired = 0; fired < ammoCount;) {
        const MCAdditionController* addition = character->mCAdditionController.Get();
        // While shooting is barred the burst idles frame by frame without counting a shot, which
        // is why fired grows in the body and not in the loop header.
        if (addition && !addition->canShoot) {
            co_await engine::NextFrame{};
            continue;
        }
        if (anim) anim->Play("Rifle Aim Fire", 1);
        inventoryManager->CallDeductionAmmo(quickslotInventory->currentSlot.Get());
        // This ray leaves the muzzle rather than the aim origin, so its direction has to be worked
        // out anew towards the aimed point for each shot.
        const Vec3 muzzle = Muzzle();
        const Vec3 aim = addition ? addition->mouseWorldPosition
                                  : muzzle + raycastOrigin->GetTransform().Forward();
        Vec3 toAim = aim - muzzle;
        // An aim point on the muzzle itself would leave nothing to normalize.
        toAim = glm::length(toAim) > 1e-5f ? glm::normalize(toAim)
                                           : raycastOrigin->GetTransform().Forward();
        ShotRay(muzzle, Turned(toAim, 0, GetWorld().GetRandom().Range(0.0f, ShotYaw)),
                item->damage);
        character->ApplyRecoil();
        ++fired;
        co_await engine::WaitSeconds{60.0 / std::max(item->rateOfFire, 1)};
    }
    character->isShooting = false;
    // An emptied handle lets the next press start a new burst.
    burstRoutine = {};
}

engine::Routine HitMaker::ShotgunBlast(const Inventory_Script* item) {
    if (anim) anim->Play("DoubleBarrelShotgun Fire", 1);
    canShoot = false;
    inventoryManager->CallDeductionAmmo(quickslotInventory->currentSlot.Get());
    // Each pellet carries a tenth of the damage whatever pelletsPerShot is, so changing that count
    // changes the total. Truncation happens here and again in ShotRay: a damage of 85 gives 8 per
    // pellet, then 6 at the rest coefficient, or 60 when all ten hit.
    const int base = static_cast<int>(static_cast<float>(item->damage) * 0.1f);
    for (int i = 0; i < pelletsPerShot; ++i)
        ShotRay(raycastOrigin->GetTransform().Position(), GetSpreadDirection(item->aimCone), base);
    mobileCharacterController->ApplyRecoil();
    co_await engine::WaitSeconds{60.0 / std::max(item->rateOfFire, 1)};
    canShoot = true;
}

void HitMaker::StartAiming() {
    if (engine::GameObject* ring = bowSpreadUI.Get()) {
        // The scale is reset before BowSpread starts, because that routine takes the ring's
        // current scale as its starting point.
        ring->GetTransform().SetLocalScale(originalScale);
        ring->SetActive(true);
    }
    // A routine left from an earlier draw would otherwise write the same ring and coefficient as
    // the new one.
    StopRoutine(spreadRoutine);
    spreadRoutine = StartRoutine(BowSpread());
    StopRoutine(distanceRoutine);
    distanceRoutine = StartRoutine(FollowDistance(kDrawnDistance));
}

// Moves ring and damage together by elapsed time, independent of the frame rate. Half a second
// into a draw from 65 the ring is at 37.5 and the coefficient at 1.0.
engine::Routine HitMaker::BowSpread() {
    engine::GameObject* ring = bowSpreadUI.Get();
    const Vec3 start = ring ? ring->GetTransform().LocalScale() : originalScale;
    const double began = GetWorld().GetClock().Time();
    while (true) {
        const float t = static_cast<float>(
            std::clamp((GetWorld().GetClock().Time() - began) / kSpreadSeconds, 0.0, 1.0));
        // Looked up again each frame, as the ring may vanish between frames; the damage climbs
        // even without it.
        if (engine::GameObject* shown = bowSpreadUI.Get())
            shown->GetTransform().SetLocalScale(start + (kDrawnRing - start) * t);
        damageCoefficient = RestCoefficient + (FullDrawCoefficient - RestCoefficient) * t;
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
    damageCoefficient = FullDrawCoefficient;
}

engine::Routine HitMaker::FollowDistance(float target) {
    MobileCharacterController* character = mobileCharacterController.Get();
    if (!character) co_return;
    // Starting from the present value lets a draw broken off halfway return without a jump.
    const float from = character->distance;
    const double began = GetWorld().GetClock().Time();
    while (true) {
        const float t = static_cast<float>(
            std::clamp((GetWorld().GetClock().Time() - began) / kFollowSeconds, 0.0, 1.0));
        character->distance = character->maxDistance = from + (target - from) * t;
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
}

void HitMaker::ShootArrow() {
    // The arrow has to be made first: DisableBowUI resets the ring scale and the coefficient that
    // decide its spread and damage.
    ShootArrowNew();
    DisableBowUI();
}

std::vector<Vec3> HitMaker::CalculateArrowTrajectory(Vec3 start, Vec3 velocity) const {
    std::vector<Vec3> path;
    for (float t = 0; t < maxTrajectoryTime; t += kArrowStep) {
        path.push_back(start);
        // Velocity changes before position, and gravityBow is positive for a downward pull. With
        // gravityBow 10 and a velocity of (0, 0, 20), the second point lies at (0, -0.025, 1) from
        // the start.
        velocity += Vec3(0, -1, 0) * gravityBow * kArrowStep;
        start += velocity * kArrowStep;
    }
    return path;
}

void HitMaker::ShootArrowNew() {
    if (!raycastOrigin) return;
    engine::Random& random = GetWorld().GetRandom();
    const float ringScale =
        bowSpreadUI ? bowSpreadUI->GetTransform().LocalScale().x : originalScale.x;
    // The ring's scale is turned into degrees, 65 giving up to 5. The second draw picks the
    // direction around the aim, so the spread is round and denser towards its middle.
    const float angle = random.Range(0.0f, ringScale / 65.0f * 5.0f);
    const float around = random.Range(0.0f, glm::two_pi<float>());
    const engine::Transform& origin = raycastOrigin->GetTransform();
    const Vec3 direction =
        Turned(origin.Forward(), angle * std::sin(around), angle * std::cos(around));
    engine::GameObject* made =
        engine::Assets::Of(GetWorld())
            .Instantiate(arrowTemplate, origin.Position(), origin.Rotation());
    Arrow* arrow = made ? made->GetComponent<Arrow>() : nullptr;
    if (!arrow) return;
    std::vector<Vec3> path = CalculateArrowTrajectory(origin.Position(), direction * shootForce);
    MobileCharacterController* character = mobileCharacterController.Get();
    // The path is sent before Initialize takes it by move, which would leave nothing to send.
    if (character) character->SendSpawnArrow(path);
    arrow->mobileCharacterController = character;
    const Inventory_Script* bow = SelectedItem();
    // With nothing selected the arrow still flies, but with no damage and item id 0.
    const int damage =
        bow ? static_cast<int>(damageCoefficient * static_cast<float>(bow->damage)) : 0;
    arrow->Initialize(std::move(path), hitLayers, damage, bow ? bow->id : 0);
}

void HitMaker::DisableBowUI() {
    // Stopped before the reset, or its next frame would overwrite the ring and the coefficient.
    StopRoutine(spreadRoutine);
    if (engine::GameObject* ring = bowSpreadUI.Get()) {
        ring->GetTransform().SetLocalScale(originalScale);
        ring->SetActive(false);
    }
    damageCoefficient = RestCoefficient;
    StopRoutine(distanceRoutine);
    distanceRoutine = StartRoutine(FollowDistance(kRestDistance));
}

void HitMaker::Update() {
    const Inventory_Script* item = SelectedItem();
    if (!item || !item->isThrowable || !HeldModel()) return;
    // The arc is kept current for any throwable in hand, so GetTrajectory1Points has fresh points
    // even when nothing is drawn.
    CalculateTrajectory();
    if (anim && anim->GetBool("Aiming")) DrawTrajectory();
}

void HitMaker::CalculateTrajectory() {
    trajectoryPoints1.clear();
    if (!raycastOrigin || !startTransform) return;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    const engine::Layers::Mask mask = ArcObstacles();
    const Vec3 origin = raycastOrigin->GetTransform().Position();
    const Vec3 start = startTransform->GetTransform().Position();
    engine::GameObject* marker = endPointSphere.Get();
    const Vec3 toHand = start - origin;
    const float handDistance = glm::length(toHand);
    // Checks the way from the aim origin to the hand first, so a hand reaching through a wall does
    // not start an arc on its far side.
    if (handDistance > 1e-5f)
        if (const auto hit = physics.Raycast(origin, toHand / handDistance, handDistance, mask,
                                             engine::TriggerQuery::Ignore)) {
            trajectoryPoints1.push_back(origin);
            trajectoryPoints1.push_back(hit->point);
            if (marker) marker->GetTransform().SetPosition(hit->point);
            return;
        }
    const Vec3 forward = startTransform->GetTransform().Forward();
    Vec3 previous = start;
    for (int i = 0; i < segmentCount; ++i) {
        const float t = segmentScale * static_cast<float>(i);
        // Gravity is added with its own sign, so a negative value bends the arc down, unlike
        // gravityBow. The first point equals the start, which makes its step zero and skips the
        // ray.
        const Vec3 point =
            start + forward * initialVelocity * t + Vec3(0, 0.5f * gravity * t * t, 0);
        trajectoryPoints1.push_back(point);
        const Vec3 step = point - previous;
        const float length = glm::length(step);
        if (length > 1e-5f)
            if (const auto hit = physics.Raycast(previous, step / length, length, mask,
                                                 engine::TriggerQuery::Ignore)) {
                // The line's last point is lifted 0.1 off the surface, while the marker sits on
                // the hit itself.
                trajectoryPoints1.back() = hit->point + hit->normal * 0.1f;
                if (marker) marker->GetTransform().SetPosition(hit->point);
                return;
            }
        // With no obstacle met, the marker goes to the end of the arc.
        if (i == segmentCount - 1 && marker) marker->GetTransform().SetPosition(point);
        previous = point;
    }
}

void HitMaker::DrawTrajectory() {
    if (engine::LineRenderer* line = lineRendererForGrenade.Get())
        line->SetPositions(trajectoryPoints1);
}

void HitMaker::ShowArc(bool shown) {
    if (engine::LineRenderer* line = lineRendererForGrenade.Get())
        line->GetGameObject().SetActive(shown);
    if (engine::GameObject* marker = endPointSphere.Get()) marker->SetActive(shown);
}

void HitMaker::SetBool(const char* name, bool value) {
    if (engine::Animator* animator = anim.Get()) animator->SetBool(name, value);
}

}  // namespace game
