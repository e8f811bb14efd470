#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class InventoryManager;
class InventorySlot;

// The drag handle on the icon of every inventory slot. Every removal of a whole stack goes
// through its NullifySlotData1, and moves between slots through its ExchangeSlotData.
class MoveAndDropItem : public engine::Component {
public:
    engine::Ref<InventorySlot> oldSlot;  // the slot this handle sits on
    engine::Ref<InventoryManager> inventoryManager;

    // Empties the handle's slot and refreshes; on a phone also clears the slot's widgets.
    void NullifySlotData1();
    // Server: moves, merges or swaps the handle's slot (the source) with `newSlot`. Refused:
    // the slot itself, an empty source, and anything an equipment slot may not hold (an item of
    // another kind, or more than one unit). Phone: asks the server for the exchange of the
    // inventory's current slot with `newSlot`.
    void ExchangeSlotData(InventorySlot& newSlot);

protected:
    void Awake() override;

private:
    static bool Fits(const InventorySlot& equipment, const InventorySlot& stack);
};

}  // namespace game
