#pragma once

#include <cstdint>

namespace game {

// The cost of one upgrade step of a block: `amount` of the item with id `item`.
struct UpgradeResource {
    std::int32_t item = -1;
    std::int32_t amount = 0;

    bool operator==(const UpgradeResource&) const = default;
};

}  // namespace game
