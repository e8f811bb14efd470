/*
 * Moves as much of a container slot as fits into an inventory. With a free ordinary slot the whole
 * stack is offered at once; otherwise it tops up matching stacks one by one. Only what AddItem
 * really placed leaves the container.
 */
#include "game/containers/TakeSlotIntoInventory.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "game/core/SlotData.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

TakeResult TakeSlotIntoInventory(InventoryManager& inventory, SlotData& slot,
                                 const std::function<void()>& tellViewers) {
    if (slot.itemId < 0 || slot.amount <= 0) return TakeResult::Nothing;
    const Inventory_Script* item = FindItemDefinition(inventory.GetWorld(), slot.itemId);
    if (!item) return TakeResult::Nothing;
    const std::string skin = slot.activeSkinName.value_or("");
    // Settles the slot after `placed` units went in; true when it is empty now.
    auto settle = [&](int placed) {
        slot.amount -= placed;
        if (slot.amount <= 0) slot.Reset();
        // Viewers are told after the slot has changed, so a callback that reads it sees the new
        // state.
        if (tellViewers) tellViewers();
        return slot.itemId == -1;
    };

    if (inventory.FirstEmptyOrdinarySlot()) {
        const int rest = inventory.AddItem(item, slot.amount, slot.itemHealth, skin, slot.ammo);
        // AddItem returns what found no room: 20 offered with 5 returned means 15 placed.
        const int placed = slot.amount - rest;
        if (placed <= 0) return TakeResult::Nothing;
        return settle(placed) ? TakeResult::Emptied : TakeResult::RestLeft;
    }
    bool moved = false;
    // Loops over a copy, so changes to the inventory's list during AddItem can't upset the
    // iteration.
    for (const auto& stack : std::vector(inventory.slots)) {
        InventorySlot* target = stack.Get();
        if (!target || target->Item() != item || target->amount >= item->maximumAmount) continue;
        // With 7 units and a stack at 95 of 100, 5 are offered and 2 wait for the next stack.
        const int wanted = std::min(slot.amount, item->maximumAmount - target->amount);
        const int placed = wanted - inventory.AddItem(item, wanted, slot.itemHealth, skin, -1);
        if (placed <= 0) continue;
        moved = true;
        if (settle(placed)) return TakeResult::Emptied;
    }
    return moved ? TakeResult::RestLeft : TakeResult::Nothing;
}

}  // namespace game
