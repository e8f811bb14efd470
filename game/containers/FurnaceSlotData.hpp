#pragma once

#include <cstdint>

namespace game {

// One cell of a furnace on the server. Its role follows from its index: 0 fuel, 1 and 2 ore,
// 3 the fuel's by-product, 4 and 5 the smelted ore.
struct FurnaceSlotData {
    std::int32_t slotIndex = 0;
    std::int32_t itemId = -1;  // -1 = empty
    std::int32_t amount = 0;

    bool IsEmpty() const { return itemId == -1; }
    void Reset() {
        itemId = -1;
        amount = 0;
    }
};

}  // namespace game
