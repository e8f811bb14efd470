/*
 * Carries out the slot changes behind the drag handle, with ServerActive deciding which half runs.
 * A phone turns an exchange into a request naming two slot positions and leaves its slots alone;
 * the server checks the move, then merges or swaps the fields of both slots directly. A source
 * left without units is emptied through NullifySlotData1 before the closing refresh.
 */
#include "game/items/inventory/MoveAndDropItem.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"

namespace game {

void MoveAndDropItem::Awake() {
    oldSlot = GetGameObject().GetComponentInParent<InventorySlot>();
    inventoryManager = GetGameObject().GetComponentInParent<InventoryManager>();
}

void MoveAndDropItem::NullifySlotData1() {
    InventorySlot* slot = oldSlot.Get();
    if (!slot) return;
    slot->Clear();
    if (InventoryManager* inventory = inventoryManager.Get()) inventory->InventoryOneUpdate();
    if (GetWorld().ServerActive()) return;
    slot->iconAlpha = 0;
    slot->iconPicture.clear();
    slot->itemAmountText.clear();
    if (slot->hasAmmoText) slot->itemAmmoText.clear();
}

bool MoveAndDropItem::Fits(const InventorySlot& equipment, const InventorySlot& stack) {
    return stack.item && stack.item->clothType == equipment.clothType && stack.amount == 1;
}

void MoveAndDropItem::ExchangeSlotData(InventorySlot& newSlot) {
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* source = oldSlot.Get();
    if (!inventory || !source) return;

    if (!GetWorld().ServerActive()) {
        const int from = inventory->IndexOf(inventory->currentSlot.Get());
        const int to = inventory->IndexOf(&newSlot);
        if (from >= 0 && to >= 0 && from != to)
            if (InventorySync* sync = inventory->inventorySync.Get()) sync->SendExchange(from, to);
        return;
    }

    if (source == &newSlot || !source->item) return;
    if (newSlot.IsEquipment() && !Fits(newSlot, *source)) return;
    // A swap also carries the target's stack back, so what enters an equipment source must fit
    // there too. An empty target brings nothing back and passes.
    if (source->IsEquipment() && newSlot.item && !Fits(*source, newSlot)) return;

    inventory->currentSlot = &newSlot;
    inventory->currentSlotIndex = inventory->IndexOf(&newSlot);
    const int maximum = source->item->maximumAmount;
    // Units merge up to the maximum: 70 dropped on 50 with a maximum of 100 leaves 100 in the
    // target and 20 in the source. A target that is already full takes the swap branch instead.
    if (source->item == newSlot.item && newSlot.amount < maximum) {
        const int sum = source->amount + newSlot.amount;
        newSlot.amount = std::min(sum, maximum);
        source->amount = sum - newSlot.amount;
    } else {
        std::swap(source->item, newSlot.item);
        std::swap(source->amount, newSlot.amount);
    }
    std::swap(source->durability, newSlot.durability);
    std::swap(source->ammo, newSlot.ammo);
    std::swap(source->activeSkinName, newSlot.activeSkinName);
    std::swap(source->isEmpty, newSlot.isEmpty);
    // A merge that used up the source, or a swap with a slot of amount 0, ends here with nothing
    // left to keep.
    if (source->amount <= 0) NullifySlotData1();
    inventory->InventoryOneUpdate();
}

}  // namespace game
