#pragma once

namespace game {

struct Inventory_Script;

// One possible drop of a breakable loot box: drops when a uniform draw in [0, 1] is at most
// dropChance.
struct ItemDrop {
    const Inventory_Script* item = nullptr;
    int itemAmount = 0;
    float dropChance = 0;
};

}  // namespace game
