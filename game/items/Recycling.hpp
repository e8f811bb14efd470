#pragma once

namespace game {

struct Inventory_Script;

// One extra recycling yield of an item: given when _chance is at least a uniform draw in [0, 1].
struct Recycling {
    const Inventory_Script* _item = nullptr;
    int _amount = 0;
    float _chance = 1;
};

}  // namespace game
