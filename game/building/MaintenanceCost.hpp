#pragma once

#include <cstdint>

namespace game {

// A block's upkeep per day: `amount` of the item with id `item` (-1 none).
struct MaintenanceCost {
    std::int32_t item = -1;
    std::int32_t amount = 0;
};

}  // namespace game
