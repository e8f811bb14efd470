#pragma once

#include <string>
#include <vector>

#include "game/containers/StationViewers.hpp"
#include "game/core/SlotData.hpp"

namespace game {

// A loot bag: the spill of a destroyed container or the refund of a dead player's craft queue.
// Server truth: a taken entry stays in the list, emptied; the bag goes once no entry holds an
// item. Its viewers are the players who have it open.
class GeneralLootScript : public StationViewers {
public:
    void Configure(const engine::FieldReader& fields) override;

    // Server: DestroyObject when no entry holds an item (an empty list included).
    void CheckForEmptiness();
    // Server: out of every player's streamed set, then destroyed on the network.
    void DestroyObject();
    bool IsEmpty() const;

    std::string assetReferenceName;  // the template clients build the bag from
    std::vector<SlotData> loot;
};

}  // namespace game
