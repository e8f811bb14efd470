#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

// The hot bar in its first form: the selected slot and the held-item test. Hand models,
// animator flags and the selection taps come with the hot bar itself.
class QuickslotInventory : public engine::Component {
public:
    engine::Ref<InventorySlot> currentSlot;  // the selected hot-bar slot, or none
    int itemInHandId = -1;                   // the item held after the last test; -1 = the hand
    int checks = 0;                          // tests run

    void CheckItemInHand() {
        const InventorySlot* slot = currentSlot.Get();
        itemInHandId = slot && slot->item ? slot->item->id : -1;
        ++checks;
    }
};

}  // namespace game
