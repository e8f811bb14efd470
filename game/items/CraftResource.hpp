#pragma once

namespace game {

struct Inventory_Script;

// One ingredient of a recipe: units of an item used per craft.
struct CraftResource {
    const Inventory_Script* craftObject = nullptr;
    int craftObjectAmount = 0;
};

}  // namespace game
