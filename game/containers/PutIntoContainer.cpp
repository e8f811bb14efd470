#include "game/containers/PutIntoContainer.hpp"

#include <algorithm>

#include "game/core/SlotData.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

bool PutIntoContainer(InventoryManager& inventory, int inventoryIndex, std::vector<SlotData>& slots,
                      const std::function<void(const SlotData&)>& tellViewers) {
    InventorySlot* stack = inventory.SlotAt(inventoryIndex);
    const Inventory_Script* item = stack ? stack->Item() : nullptr;
    if (!item || stack->amount <= 0) return false;
    auto told = [&](const SlotData& slot) {
        if (tellViewers) tellViewers(slot);
    };
    bool moved = false;
    for (SlotData& slot : slots) {
        if (slot.itemId == -1) {
            slot.itemId = item->id;
            slot.amount = stack->amount;
            slot.itemHealth = stack->durability;
            slot.ammo = stack->ammo;
            slot.activeSkinName = stack->activeSkinName;
            inventory.Nullify(*stack);
            told(slot);
            return true;
        }
        if (slot.itemId != item->id || slot.amount >= item->maximumAmount) continue;
        const int moving = std::min(stack->amount, item->maximumAmount - slot.amount);
        slot.amount += moving;
        moved = true;
        if (moving == stack->amount) {
            inventory.Nullify(*stack);
            told(slot);
            return true;
        }
        stack->amount -= moving;
        told(slot);
    }
    // The owner sees the stack that stayed.
    if (moved) inventory.InventoryOneUpdate();
    return moved;
}

}  // namespace game
