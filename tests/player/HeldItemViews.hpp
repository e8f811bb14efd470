#pragma once

#include <string>

#include "engine/core/World.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game::test {

// How many units of the item the inventory holds, over all its slots.
inline int AmountIn(const InventoryManager& inventory, const char* item) {
    int total = 0;
    for (const auto& slot : inventory.slots)
        if (slot->Item() && slot->Item()->itemName == item) total += slot->amount;
    return total;
}

// The newest notice the phone shows; "" without one.
inline std::string LastNoticeOn(engine::World& phone) {
    HUDMessage* hud = HUDMessage::Instance(phone);
    return hud && !hud->messages.empty() ? hud->messages.back().message : "";
}

}  // namespace game::test
