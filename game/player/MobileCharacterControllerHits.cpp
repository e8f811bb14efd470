// The character's gathering swing: the phone's hit and the server's judgement of it.
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/terrain/NodeKind.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"

namespace game {
namespace {

// The node kind's tag of a row; empty for a key no kind has.
std::string_view TagOf(const ResourceInfo& row) {
    const NodeKind* kind = NodeKind::Find(row.resourceAssetReference);
    return kind ? kind->tag : std::string_view{};
}

const GatherResources* GatherOf(const engine::GameObject* model) {
    return model ? model->GetComponent<GatherResources>() : nullptr;
}

}  // namespace

// Sends the wear command before the gather command, because CmdCheckDurability notes the swing's
// item and CmdGeherResource judges the tool by that note. The wear also goes out when the node is
// empty or yields nothing to this tool; bare fists skip it.
void MobileCharacterController::GatherHit(std::int32_t nodeIndex) {
    QuickslotInventory* hotBar = quickslotInventory.Get();
    ResourceHealthManager* nodes = ResourceHealthManager::Instance(GetWorld());
    const ResourceInfo* row = nodes ? nodes->Row(nodeIndex) : nullptr;
    if (!hotBar || !row) return;
    const engine::GameObject* model = hotBar->itemInHand.Get();
    if (model && model->Name() != QuickslotInventory::FistName)
        SendCommand(&MobileCharacterController::CmdCheckDurability, hotBar->currentSlotIndex);
    const GatherResources* gather = GatherOf(model);
    if (!gather || !(row->currentHealth > 0)) return;
    // The same calculation the server repeats for itself. Here it decides whether a request is
    // worth sending and supplies the values the server compares with its own.
    const GatherResources::Yield yield = gather->YieldFor(TagOf(*row), row->currentHealth);
    if (!yield.item) return;
    SendCommand(&MobileCharacterController::CmdGeherResource, gather->toolDamage, nodeIndex,
                yield.item->id, yield.amount);
}

// Makes the phone's chosen slot the server's current one, notes its item as the swing's, then
// wears it by one. An empty or unknown slot changes nothing, so the earlier note stays in place.
void MobileCharacterController::CmdCheckDurability(std::int32_t targetSlot) {
    QuickslotInventory* hotBar = quickslotInventory.Get();
    InventorySlot* slot = hotBar ? hotBar->HotBarSlot(targetSlot) : nullptr;
    InventoryManager* inventory = inventoryManager.Get();
    if (!slot || !slot->Item() || !inventory) return;
    hotBar->currentSlot = slot;
    hotBar->currentSlotIndex = targetSlot;
    // Noted before the wear: the hit that breaks the tool is still its hit.
    hotBar->swingItem = slot->Item();
    // A starting durability of -1 marks an item that does not wear. For the others, a slot at 1
    // drops to 0 on this hit, is emptied at once, and the owner's phone is told to hide the model.
    if (slot->Item()->startDurability != -1) {
        --slot->durability;
        if (slot->durability <= 0) {
            inventory->Nullify(*slot);
            SendTarget(&MobileCharacterController::TargetCheckItemInHandAfterBreakingWeapon);
        }
    }
    inventory->InventoryOneUpdate();
}

// Takes just the node index from the phone on trust of a lookup; damage, item and amount are
// recomputed from the server's own hand model, and the sent values serve only for the warning. Any
// failed condition ends the command without items or damage to the node.
void MobileCharacterController::CmdGeherResource(std::int32_t _damage, std::int32_t _resourceId,
                                                 std::int32_t _itemId, std::int32_t _amount) {
    engine::World& world = GetWorld();
    ResourceHealthManager* nodes = ResourceHealthManager::Instance(world);
    ResourceInfo* row = nodes ? nodes->Row(_resourceId) : nullptr;
    QuickslotInventory* hotBar = quickslotInventory.Get();
    InventoryManager* inventory = inventoryManager.Get();
    if (!row || !(row->currentHealth > 0) || !hotBar || !inventory) return;

    // The server's own active model decides the yield: the empty hand, or the swing's item
    // while its model is the one shown.
    const engine::GameObject* model = hotBar->HandModel(hotBar->ActiveModelIndex());
    const GatherResources* gather = GatherOf(model);
    if (!gather) return;
    float range = 0;
    if (model->Name() != QuickslotInventory::FistName) {
        const Inventory_Script* swing = hotBar->swingItem;
        // Without a matching note the tool's range is unknown, so the hit is dropped. The note
        // survives the tool breaking, but must still name the model now shown.
        if (!swing || swing->inHandName != model->Name()) return;
        range = swing->range;
    }
    // Bare fists leave the range at 0, so the two additions are their whole reach. A tool of range
    // 2 with additions of 0.5 and 1 reaches a node up to 3.5 away.
    const float reach = range + RayExtra + ReachTolerance;
    if (!(glm::distance(GetTransform().Position(), row->resourcePosition) <= reach)) return;
    const GatherResources::Yield yield = gather->YieldFor(TagOf(*row), row->currentHealth);
    // TakeSwing stands last, so a request refused for range, tool or yield does not get as far as
    // using it.
    if (!yield.item || !TakeSwing()) return;
    if (_damage != gather->toolDamage || _itemId != yield.item->id || _amount != yield.amount)
        world.GetLog().Warning("CmdGeherResource: the phone's values (" + std::to_string(_damage) +
                               ", " + std::to_string(_itemId) + ", " + std::to_string(_amount) +
                               ") differ from the server's");
    // The yield was worked out from the node's health before this hit, so the damage is applied
    // afterwards. An amount of 0 gives no item but still damages the node.
    if (yield.amount > 0) inventory->AddItemOrDrop(yield.item, yield.amount, -1, "", -1);
    nodes->HitNode(_resourceId, static_cast<float>(gather->toolDamage));
}

void MobileCharacterController::TargetCheckItemInHandAfterBreakingWeapon() {
    if (QuickslotInventory* hotBar = quickslotInventory.Get()) hotBar->HideItemInHand();
}

}  // namespace game
