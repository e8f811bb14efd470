// The server's judgement of the swing's hits on blocks, placed objects and loot boxes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {
namespace {

// An item whose name says so does a tenth of its column to blocks and placed objects.
float ShotgunShare(const Inventory_Script& weapon, float value) {
    // The match is case-sensitive and may fall anywhere in the name: with "Shotgun" in it a column
    // value of 50 becomes 5, otherwise it stays 50.
    return weapon.itemName.find("Shotgun") != std::string::npos ? value / 10 : value;
}

// How far the nearest point of the target's colliders lies from `from` (its root without any).
float DistanceTo(const engine::GameObject& target, const engine::Vec3& from) {
    // Infinity doubles as the "no collider counted" mark, which the return turns into the distance
    // to the root.
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::Collider* collider : target.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->InPhysics()) continue;
        const engine::Bounds bounds = collider->GetBounds();
        // Clamping gives the point of the axis-aligned box closest to `from`: a box from x 2 to 4
        // seen from x 0 is 2 away, and a point inside the box is 0 away. A large target can thus
        // be in reach while its root is not.
        const engine::Vec3 closest = glm::clamp(from, bounds.Min(), bounds.Max());
        nearest = std::min(nearest, glm::distance(from, closest));
    }
    return std::isinf(nearest) ? glm::distance(from, target.GetTransform().Position()) : nearest;
}

}  // namespace

// Resolves the weapon id a hit names to its definition, but only if the hand model now shown
// agrees with it. Null means the id is unknown, no model is shown, or the two do not match.
const Inventory_Script* MobileCharacterController::SwingWeapon(std::int32_t targetWeapon) const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    const Inventory_Script* weapon = FindItemDefinition(GetWorld(), targetWeapon);
    if (!model || !weapon) return nullptr;
    // A real model needs two matches: the hot bar's swing item must be this very definition,
    // compared by pointer, and its inHandName must be the model's name.
    if (model->Name() != QuickslotInventory::FistName)
        return hotBar->swingItem == weapon && weapon->inHandName == model->Name() ? weapon
                                                                                  : nullptr;
    // The empty hand strikes with a selected item that has no model: one the hot bar holds.
    return weapon->inHandName.empty() && hotBar->HotBarHoldsItem(weapon->id) ? weapon : nullptr;
}

// The same model check without an id to compare, for CmdHitLootBox2, which is sent none. The empty
// hand gives null here, so that caller tests for it separately.
const Inventory_Script* MobileCharacterController::HeldSwingItem() const {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    if (!model || model->Name() == QuickslotInventory::FistName) return nullptr;
    const Inventory_Script* swing = hotBar->swingItem;
    return swing && swing->inHandName == model->Name() ? swing : nullptr;
}

engine::GameObject* MobileCharacterController::HitTarget(std::uint32_t netId, float range) const {
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(GetWorld()).Find(netId);
    if (!identity) return nullptr;
    engine::GameObject& target = identity->GetGameObject();
    // Reach is measured from the character's root to the target's nearest box, so the item's range
    // is widened by two fixed allowances before a hit is refused.
    const float reach = range + RayExtra + ReachTolerance;
    return DistanceTo(target, GetTransform().Position()) <= reach ? &target : nullptr;
}

// Accepting a swing also starts the wait for the next one, so callers ask this after their other
// checks; a refused call leaves lastAcceptedHit as it was.
bool MobileCharacterController::TakeSwing() {
    const double now = GetWorld().GetClock().Time();
    if (now - lastAcceptedHit < ShortestSwing - LatencySlack) return false;
    lastAcceptedHit = now;
    return true;
}

void MobileCharacterController::CmdHitBlock(std::uint32_t blockId, std::int32_t targetWeapon) {
    // Arrows stick in blocks and report nothing.
    const Strike strike = StrikeAt(blockId, targetWeapon, false);
    const Inventory_Script* weapon = strike.weapon;
    BlockInfo* block = strike.target ? strike.target->GetComponent<BlockInfo>() : nullptr;
    // The strike is taken last, so a target without BlockInfo does not get that far.
    if (!block || !TakeStrike(strike)) return;
    block->SetMarkDamaged();
    float value = 0;
    // Levels outside 1 to 3 leave without losing health, though the block has already been marked
    // damaged.
    switch (block->buildingLevel) {
        case 3:
            value = weapon->damageToMetalBuildings;
            break;
        case 2:
            value = weapon->damageToStoneBuildings;
            break;
        case 1:
            value = weapon->damageToWoodenBuildings;
            break;
        default:
            return;
    }
    block->TakeDamage(ShotgunShare(*weapon, value));
}

void MobileCharacterController::CmdHitObject(std::uint32_t objectId, std::int32_t targetWeapon) {
    const Strike strike = StrikeAt(objectId, targetWeapon, true);
    const Inventory_Script* weapon = strike.weapon;
    engine::GameObject* target = strike.target;
    if (!target || !target->GetComponent<ObjectInfo>() || !TakeStrike(strike)) return;
    float value = 0;
    // The Cabinet tag is tested first, then everything not tagged Door gets the general column. A
    // door is priced by its material; one of another material, or without DoorInfo, keeps 0.
    if (target->CompareTag("Cabinet"))
        value = weapon->damageToCabinet;
    else if (!target->CompareTag("Door"))
        value = weapon->damageToObjects;
    else if (const auto* door = target->GetComponent<DoorInfo>()) {
        value = door->currentMaterial == MaterialType::Metal  ? weapon->damageToMetalDoor
                : door->currentMaterial == MaterialType::Wood ? weapon->damageToWoodenDoor
                                                              : 0;
    }
    target->GetComponent<ObjectInfo>()->TakeDamage(ShotgunShare(*weapon, value));
}

void MobileCharacterController::CmdHitLootBox2(std::uint32_t targetId, std::int32_t _damage) {
    // A hit accepted as a ranged one ends here, before the swing rules below are applied.
    if (RangedLootBoxHit(targetId, _damage)) return;
    // The held item's damage bounds the claim; the empty hand deals dmgByPunch.
    const Inventory_Script* held = HeldSwingItem();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    const bool fist = model && model->Name() == QuickslotInventory::FistName;
    if (!held && !fist) return;
    const int most = held ? held->damage : dmgByPunch;
    // A claim outside the bounds is dropped, not cut down: with a most of 20, claims of 0 to 20 go
    // on unchanged, while -1 and 21 do nothing.
    if (_damage < 0 || _damage > most) return;
    // The empty hand adds no range of its own, which leaves only the two allowances in HitTarget.
    engine::GameObject* target = HitTarget(targetId, held ? held->range : 0);
    if (!target || !target->GetComponent<BoxBreaker>() || !TakeSwing()) return;
    target->GetComponent<BoxBreaker>()->TakeHit(_damage);
}

}  // namespace game
