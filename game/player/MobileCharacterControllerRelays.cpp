// The character's relays (footsteps, gun effects, arrow and bullet visuals) and the animation
// events that start sounds and hand the end of a shot, a throw or a reload on.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "game/core/ThrowSpawns.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/items/inventory/ThrowPath.hpp"
#include "game/player/ExplosivesPlacementController.hpp"
#include "game/player/GunEffects.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {
namespace {

using engine::Vec3;

constexpr float kSoundDistance = 100;

// The first active hand model under the hot bar's models that carries gun effects.
GunEffects* ActiveGun(const QuickslotInventory* hotBar) {
    const engine::GameObject* models = hotBar ? hotBar->allWeapons.Get() : nullptr;
    if (!models) return nullptr;
    // Looks at direct children only and in their order, so the first active model with effects
    // wins if several are active.
    for (std::size_t i = 0; i < models->ChildCount(); ++i)
        if (engine::GameObject* child = models->Child(i); child && child->ActiveInHierarchy())
            if (auto* effects = child->GetComponent<GunEffects>()) return effects;
    return nullptr;
}

// The hot-bar slot whose item is the shown bow; null when the hand holds none.
const InventorySlot* HeldBow(const QuickslotInventory& hotBar) {
    // Three things must agree: the slot has an item, that item's hand model is the bow, and the
    // hot bar says it holds this slot. A bow merely carried in another slot is therefore not
    // enough for CmdSpawnArrow.
    for (int i = 0; i < hotBar.HotBarSize(); ++i)
        if (const InventorySlot* slot = hotBar.HotBarSlot(i);
            slot && slot->Item() && slot->Item()->inHandName == HitMaker::BowModel &&
            hotBar.Holds(*slot))
            return slot;
    return nullptr;
}

}  // namespace

// Each command gets its own call budget here, while the client calls have none, since only the
// server's handlers send them. The animation events bound further down are what set most of these
// commands going.
void MobileCharacterController::RegisterRelayCalls() {
    // A step every few frames of running.
    RegisterCommand("CmdPlayFootstepSound", &MobileCharacterController::CmdPlayFootstepSound,
                    engine::CallBudget::Calls(8, 8));
    RegisterClientRpc("RpcPlayFootstepSound", &MobileCharacterController::RpcPlayFootstepSound);
    // The shot budget holds these to the paid shots; the call budget to the fastest weapon's
    // rate and the shotgun's pellets.
    RegisterCommand("CmdPlayShotEffects", &MobileCharacterController::CmdPlayShotEffects,
                    engine::CallBudget::Calls(12, 20));
    RegisterClientRpc("RpcPlayShotEffects", &MobileCharacterController::RpcPlayShotEffects);
    RegisterCommand("CmdSpawnBullet", &MobileCharacterController::CmdSpawnBullet,
                    engine::CallBudget::Calls(20, 30));
    RegisterClientRpc("RpcSpawnBullet", &MobileCharacterController::RpcSpawnBullet);
    // One path per bow shot, and a draw takes a second.
    RegisterCommand("CmdSpawnArrow", &MobileCharacterController::CmdSpawnArrow,
                    engine::CallBudget::Calls(2, 4));
    RegisterClientRpc("RpcSpawnArrow", &MobileCharacterController::RpcSpawnArrow);

    BindEvent("OnFootstep", [this](const engine::EventArgs& e) { OnFootstep(e.weight); });
    BindEvent("OnLand", [this](const engine::EventArgs& e) { OnLand(e.weight); });
    // Each entry keeps a pointer to the clip member, not its text. The handler reads the member
    // when the event fires, so a clip name set after this registration is still the one played.
    // The array itself may go out of scope, because the lambdas copy the pointer and the volume.
    const std::pair<const char*, std::pair<std::string*, float>> swings[] = {
        {"FistSwingSound", {&FistSwingClip, 0.3f}},
        {"SpearSwingSound", {&SpearSwingClip, 0.2f}},
        {"AxeSwingSound", {&AxeSwingClip, 0.5f}},
        {"BowShotSound", {&BowShotClip, 0.5f}},
    };
    for (const auto& [event, sound] : swings)
        BindEvent(event, [this, clip = sound.first, volume = sound.second](
                             const engine::EventArgs&) { Play3DSound(*clip, volume); });
    // Every aim starts with the draw's pose; its sound and its spread are the bow's.
    BindEvent("BowLoadingSound", [this](const engine::EventArgs&) {
        if (HoldsModel(HitMaker::BowModel)) Play3DSound(BowLoadingClip, 0.5f);
    });
    BindEvent("GunReloadingSound", [this](const engine::EventArgs&) { GunReloadingSound(); });
    BindEvent("PlayShotEffects", [this](const engine::EventArgs&) { PlayShotEffects(); });
    // The same pose plays for other aimed items, so the held model is checked before the bow's aim
    // starts. Only the owner aims; the other copies merely show the animation.
    BindEvent("StartAimingBow", [this](const engine::EventArgs&) {
        if (HitMaker* maker = hitMaker.Get();
            maker && HasLocalAuthority() && HoldsModel(HitMaker::BowModel))
            maker->StartAiming();
    });
    BindEvent("HitByBow", [this](const engine::EventArgs&) {
        if (HitMaker* maker = hitMaker.Get();
            maker && HasLocalAuthority() && HoldsModel(HitMaker::BowModel))
            maker->ShootArrow();
    });
    BindEvent("BowShotEnding", [this](const engine::EventArgs&) { BowShotEnding(); });
    BindEvent("GrenadeThrowEnding", [this](const engine::EventArgs&) { GrenadeThrowEnding(); });
    BindEvent("GrenadeThrowLastFrame",
              [this](const engine::EventArgs&) { GrenadeThrowLastFrame(); });
    BindEvent("GlobalExplosiveThrow", [this](const engine::EventArgs&) { GlobalExplosiveThrow(); });
    BindEvent("ReloadEnding", [this](const engine::EventArgs&) { ReloadEnding(); });
    // Putting the item away can cut an animation short, and ReloadEnding runs only from its own
    // event. The reload flag is therefore cleared here as well, or it could stay set for the next
    // item.
    BindEvent("ItemInHandHidden", [this](const engine::EventArgs&) {
        if (HitMaker* maker = hitMaker.Get()) {
            maker->StopShooting();
            maker->isReloading = false;
        }
    });
}

// Relays --------------------------------------------------------------------------------------

void MobileCharacterController::CmdPlayFootstepSound() {
    // The server picks listeners within the audible range plus a margin, because its positions and
    // the phones' can differ a little. The exact range is tested again on each phone. The owner is
    // taken out, as OnFootstep has already played the step there, and an empty list sends nothing.
    std::vector<engine::ConnectionId> near;
    engine::MyTransformSync::ViewersNear(GetWorld(), GetTransform().Position(),
                                         FootstepRange + FootstepMargin, near);
    std::erase(near, OwnerConnection());
    if (!near.empty()) SendRpcTo(near, &MobileCharacterController::RpcPlayFootstepSound);
}

void MobileCharacterController::RpcPlayFootstepSound() {
    if (HasLocalAuthority()) return;
    // The listener is this phone's own character, found by its authority and a network identity.
    // Without one there is no place to measure the distance from, so the step stays silent.
    const MobileCharacterController* local = nullptr;
    for (const MobileCharacterController* character :
         GetWorld().FindObjectsOfType<MobileCharacterController>(true))
        if (character->HasLocalAuthority() && character->NetIdentity()) local = character;
    if (!local) return;
    const float away = glm::distance(local->GetTransform().Position(), GetTransform().Position());
    // The call carries no clip, so the source plays whichever one it holds at the moment.
    if (engine::AudioSource* source = footStepsAudioSource.Get(); source && away < FootstepRange)
        source->Play();
}

void MobileCharacterController::CmdPlayShotEffects() {
    InventoryManager* inventory = inventoryManager.Get();
    // Takes one effect from the shot budget at the server's time. When the budget refuses, the
    // command ends here and the other players hear nothing.
    if (!inventory || !inventory->shotBudget.TakeEffects(GetWorld().GetClock().Time())) return;
    SendRpc(&MobileCharacterController::RpcPlayShotEffects);
}

void MobileCharacterController::RpcPlayShotEffects() {
    // The owner played its effects in PlayShotEffects before sending the command, so playing them
    // here would double them.
    if (HasLocalAuthority()) return;
    if (GunEffects* effects = ActiveGun(quickslotInventory.Get())) effects->PlayAudioAndEffects();
}

void MobileCharacterController::CmdSpawnBullet(const Vec3& startPos, const Vec3& direction,
                                               const Vec3& hitPos) {
    InventoryManager* inventory = inventoryManager.Get();
    // Non-finite vectors are dropped before they reach the distance tests or are passed on to the
    // other phones.
    if (!inventory || !engine::IsFinite(startPos) || !engine::IsFinite(direction) ||
        !engine::IsFinite(hitPos))
        return;
    // The muzzle must lie near the server's position of the shooter, and the hit within the weapon
    // ray's length plus a tolerance. Both tests are written as "not within", so a distance that
    // overflows to infinity or turns into NaN is refused as well.
    if (!(glm::distance(startPos, GetTransform().Position()) <= MuzzleReach) ||
        !(glm::distance(startPos, hitPos) <= RaycastDistance + ReachTolerance))
        return;
    // The tracer is taken last, so a call refused for its vectors costs the budget nothing.
    if (!inventory->shotBudget.TakeTracer(GetWorld().GetClock().Time())) return;
    SendRpc(&MobileCharacterController::RpcSpawnBullet, startPos, direction, hitPos);
}

void MobileCharacterController::RpcSpawnBullet(const Vec3& startPos, const Vec3& direction,
                                               const Vec3& hitPos) {
    // The shooter sees its own tracer too.
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld()))
        hub->SpawnBullet(startPos, direction, hitPos);
}

// Judges an archer's reported path in steps: a held bow, a free arrow and a bow that is ready
// again, then the shape and start of the arc. Only a path that passes them all is opened for hits
// and relayed.
void MobileCharacterController::CmdSpawnArrow(const PointList& trajectory) {
    engine::World& world = GetWorld();
    const double now = world.GetClock().Time();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    auto* sync = GetGameObject().GetComponent<InventorySync>();
    const InventorySlot* slot = hotBar ? HeldBow(*hotBar) : nullptr;
    if (!slot || !sync) return;
    const Inventory_Script& bow = *slot->Item();
    // FreeArrows is asked for the bow in hand, and at least one must be left. Ready gets the slack
    // for latency because calls sent evenly can arrive closer together than they were sent.
    if (sync->FreeArrows(bow) < 1 || !sync->arrowPaths.Ready(bow, now, LatencySlack)) return;
    if (!ThrowPath::OnArc(trajectory, ArrowArc, GetTransform().Position(),
                          InventorySync::ThrowStartReach))
        return;
    // Works out on the server's own world how far along the points the arrow gets. The result is
    // stored beside the full trajectory, while the other phones receive the trajectory uncut.
    const std::size_t reachable = ThrowPath::ClearUntil(world, *trajectory);
    // Opened before the relay with the time and the bow. RangedStrike later looks for this path to
    // judge the arrow's hit, and takes the weapon from the bow pointer kept in it.
    sync->OpenArrowPath({*trajectory, reachable, now, &bow});
    SendRpc(&MobileCharacterController::RpcSpawnArrow, trajectory);
}

void MobileCharacterController::RpcSpawnArrow(const PointList& trajectory) {
    // The archer flies its own arrow.
    if (HasLocalAuthority()) return;
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld())) hub->SpawnArrow(trajectory);
}

// Sounds and animation events -----------------------------------------------------------------

void MobileCharacterController::Play3DSound(const std::string& clip, float volume) {
    engine::World& world = GetWorld();
    // Only a world in the client role plays sounds; a server running the same animation events
    // stops here, as does an empty clip name.
    if (world.GetRole() != engine::World::Role::Client || clip.empty()) return;
    const engine::CharacterController* capsule = characterController.Get();
    // The sound comes from the middle of the capsule, turned into world space, and from the root
    // position when there is no capsule.
    const Vec3 centre =
        capsule ? GetTransform().TransformPoint(capsule->Center()) : GetTransform().Position();
    engine::Presentation::Of(world).GetAudio().PlayClipAtPoint(clip, centre, volume,
                                                               kSoundDistance);
}

void MobileCharacterController::OnFootstep(float clipWeight) {
    // Blended clips each fire their own footstep event, and the weight filters the weak ones. With
    // weights 0.7 and 0.3 only the first sounds; at 0.5 and 0.5 both do. The empty list must be
    // caught here, before an index is picked from it.
    if (!(clipWeight > 0.4f) || FootstepAudioClips.empty()) return;
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(FootstepAudioClips.size()));
    if (engine::AudioSource* source = footStepsAudioSource.Get()) {
        source->clip = FootstepAudioClips[static_cast<std::size_t>(pick)];
        source->Play();
    }
    // Only the owner's copy asks for the relay, once for each step that passed the weight test, so
    // faint blended steps cost no command.
    if (HasLocalAuthority() && NetIdentity())
        SendCommand(&MobileCharacterController::CmdPlayFootstepSound);
}

void MobileCharacterController::OnLand(float clipWeight) {
    // The jump flag is cleared whatever the clip's weight, so a faint landing clip still ends the
    // jump. The sound needs more than half the weight, which at most one of two clips sharing a
    // total of 1 can have.
    SetAnimBool("Jump", false);
    if (clipWeight > 0.5f) Play3DSound(LandingAudioClip, FootstepAudioVolume);
}

void MobileCharacterController::GunReloadingSound() {
    GetWorld().GetLog().Info("POovpdko");
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model = hotBar ? hotBar->itemInHand.Get() : nullptr;
    // There is no authority test, so the reload is heard from this character on each phone where
    // its animation fires the event.
    if (auto* source = model ? model->GetComponent<engine::AudioSource>() : nullptr) source->Play();
}

// The owner plays its effects at once instead of waiting for the server's answer. The command then
// goes out even if the held model has no GunEffects, and the relay skips the owner.
void MobileCharacterController::PlayShotEffects() {
    if (!HasLocalAuthority()) return;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model = hotBar ? hotBar->itemInHand.Get() : nullptr;
    if (auto* effects = model ? model->GetComponent<GunEffects>() : nullptr)
        effects->PlayAudioAndEffects();
    if (NetIdentity()) SendCommand(&MobileCharacterController::CmdPlayShotEffects);
}

void MobileCharacterController::BowShotEnding() {
    if (!HasLocalAuthority()) return;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const InventorySlot* slot = hotBar ? hotBar->currentSlot.Get() : nullptr;
    // Stays null for an empty slot, in which case the wear command below is still sent but no bow
    // shot is.
    const Inventory_Script* bow = slot ? slot->Item() : nullptr;
    if (NetIdentity() && hotBar) {
        SendCommand(&MobileCharacterController::CmdCheckDurability, hotBar->currentSlotIndex);
        auto* sync = GetGameObject().GetComponent<InventorySync>();
        // The shot is reported by the name of the ammunition the bow is set to use, so a bow
        // without an ammo resource reports none.
        if (sync && bow && bow->ammoResource) sync->SendBowShot(bow->ammoResource->itemName);
    }
    // Both flags are cleared outside the network test, so the aim ends for the owner even when
    // nothing could be sent.
    SetAnimBool("Aiming", false);
    SetAnimBool("HitBow", false);
}

// Compares the name of the model actually in the hand, not the selected slot's item. No hot bar or
// an empty hand gives false.
bool MobileCharacterController::HoldsModel(std::string_view name) const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model = hotBar ? hotBar->itemInHand.Get() : nullptr;
    return model && model->Name() == name;
}

void MobileCharacterController::GrenadeThrowEnding() {
    // Every aim ends with the throw's pose; only a held grenade leaves the hand.
    if (!HasLocalAuthority() || !HoldsModel(HitMaker::GrenadeModel)) return;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    engine::GameObject* model = hotBar ? hotBar->itemInHand.Get() : nullptr;
    // The first child of the model is hidden as the grenade leaves the hand; GrenadeThrowLastFrame
    // shows it again for the next one.
    if (model && model->ChildCount() > 0) model->Child(0)->SetActive(false);
    auto* sync = GetGameObject().GetComponent<InventorySync>();
    // The points come from the HitMaker's own aimed trajectory. If it, the sync or the network
    // identity is absent, the hand is still emptied but no grenade is requested.
    if (const HitMaker* maker = hitMaker.Get(); maker && sync && NetIdentity())
        sync->SendSpawnGrenade(maker->GetTrajectory1Points());
}

void MobileCharacterController::GrenadeThrowLastFrame() {
    if (!HasLocalAuthority()) return;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    engine::GameObject* model = hotBar ? hotBar->itemInHand.Get() : nullptr;
    // The name is checked again because the held item may have changed since the throw, and
    // another model's first child must not be switched on.
    if (model && model->Name() == HitMaker::GrenadeModel && model->ChildCount() > 0)
        model->Child(0)->SetActive(true);
}

void MobileCharacterController::GlobalExplosiveThrow() {
    if (!HasLocalAuthority()) return;
    auto* sync = GetGameObject().GetComponent<InventorySync>();
    const auto* placement = GetGameObject().GetComponent<ExplosivesPlacementController>();
    // The placement controller sends the throw itself and only borrows this character's
    // InventorySync for it.
    if (sync && placement && NetIdentity()) placement->SendThrow(*sync);
}

void MobileCharacterController::ReloadEnding() {
    engine::Log& log = GetWorld().GetLog();
    log.Info("1");
    // Cleared before the authority test, so other copies of the character leave the reload state
    // too. The rig below is restored by the owner alone.
    if (HitMaker* maker = hitMaker.Get()) maker->isReloading = false;
    if (!HasLocalAuthority()) return;
    log.Info("2");
    StartRoutine(RestoreRigAfterReload());
}

engine::Routine MobileCharacterController::RestoreRigAfterReload() {
    co_await engine::WaitSeconds{ReloadRigDelay};
    // The rig is looked up after the wait, not before it. If the weapon changed meanwhile, the rig
    // that is active now gets its full weight, and no active rig means nothing is done.
    if (MCAdditionController* addition = mCAdditionController.Get())
        if (float* rig = addition->CurrentActiveRig()) *rig = 1;
}

}  // namespace game
