#pragma once

#include <vector>

#include "game/items/CraftResource.hpp"
#include "game/items/CraftType.hpp"

namespace game {

struct Inventory_Script;

// One recipe, loaded from the recipe table; its id is its position in the table.
struct CraftInventory_Script {
    CraftType craftType = CraftType::Basic;
    int id = -1;
    const Inventory_Script* finalCraft = nullptr;
    int craftAmount = 1;     // units of finalCraft per craft
    int craftTime = 0;       // seconds per craft
    int workbenchLevel = 0;  // 0 = no workbench needed
    bool KnownByDefault = false;
    std::vector<CraftResource> craftResources;
};

}  // namespace game
