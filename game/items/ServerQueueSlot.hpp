#pragma once

namespace game {

// One position of a player's craft queue on the server; an empty position holds -1, 0, 0.
struct ServerQueueSlot {
    static constexpr int MaxAmount = 9999;

    int currSlotCraftItemId = -1;  // recipe id
    int currSlotAmountItems = 0;   // crafts still to do
    int currCraftTime = 0;         // seconds left (position 0), else the recipe's craftTime

    bool IsEmpty() const { return currSlotCraftItemId == -1; }
    void Reset() { *this = ServerQueueSlot{}; }
};

}  // namespace game
