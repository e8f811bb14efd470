#pragma once

#include <cstdint>

#include "engine/net/NetText.hpp"

namespace game {

// One item stack in a container, grave, loot bag, recycler, research table or message.
struct SlotData {
    std::int32_t slotIndex = 0;
    std::int32_t itemId = 0;         // -1 = empty slot
    std::int32_t amount = 0;         // 0 in an empty slot
    std::int32_t itemHealth = 0;     // -1 = the item has no durability
    std::int32_t ammo = 0;           // -1 = none
    engine::NetText activeSkinName;  // empty text = the default look

    // Empties the slot in place; the slot keeps its index.
    void Reset();
};

}  // namespace game
