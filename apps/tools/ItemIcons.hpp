#pragma once

#include <vector>

#include "apps/tools/IconSet.hpp"

namespace game {

// The items' pictures for slots, cells and the craft menu: one "Icon_<Name>" per item of the
// item table (its `icon`), a shape for the kind of thing on a dark tile, tinted per item.
struct ItemIcons {
    static std::vector<IconSet::Icon> All();
};

}  // namespace game
