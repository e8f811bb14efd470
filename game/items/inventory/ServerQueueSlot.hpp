#pragma once

namespace game {

// One position of a player's craft queue on the server; an empty position holds -1, 0, 0.
struct ServerQueueSlot {
    int currSlotCraftItemId = -1;  // recipe id
    int currSlotAmountItems = 0;   // crafts left, at most 9999
    float currCraftTime = 0;       // seconds left

    bool Busy() const { return currSlotCraftItemId != -1; }
    void Clear() { *this = {}; }
};

}  // namespace game
