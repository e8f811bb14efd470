#pragma once

#include <functional>

namespace game {

class InventoryManager;
struct SlotData;

// What a take did to the container slot.
enum class TakeResult {
    Nothing,   // empty slot, unknown item, or no room: the slot is as it was
    Emptied,   // the whole stack is in the inventory; the slot is reset
    RestLeft,  // part moved; the slot keeps what did not fit
};

// Server: the take rule of every container that hands stacks to a player. With an empty
// ordinary slot the whole stack goes through AddItem; else same-item stacks below their limit
// are topped up in slot order. The slot keeps whatever AddItem could not place, so a take never
// loses items. `tellViewers` runs after every change of the slot.
TakeResult TakeSlotIntoInventory(InventoryManager& inventory, SlotData& slot,
                                 const std::function<void()>& tellViewers);

}  // namespace game
