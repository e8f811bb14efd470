#pragma once

#include <string>

namespace game {

struct Inventory_Script;

// One entry of a loot box's drop table: `itemAmount` units of `item` with the chance
// `dropChance` (0 to 1). The item is authored by name and found in the item table.
struct ItemDrop {
    const Inventory_Script* item = nullptr;
    int itemAmount = 0;
    float dropChance = 0;
    std::string itemName;
};

}  // namespace game
