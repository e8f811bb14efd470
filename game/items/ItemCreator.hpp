#pragma once

#include "game/items/Inventory_Script.hpp"

namespace game {

// An item definition authored with a heal amount; it behaves exactly like a plain definition.
struct ItemCreator : Inventory_Script {
    float healAmount = 0;
};

}  // namespace game
