#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/SlotData.hpp"

namespace game {

class MainOpener;

// A loot bag: the spill of a destroyed container or the refund of a dead player's craft queue.
// Server truth: a taken entry stays in the list, emptied; the bag goes once no entry holds an
// item.
class GeneralLootScript : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    // Server: DestroyObject when no entry holds an item (an empty list included).
    void CheckForEmptiness();
    // Server: out of every player's streamed set, then destroyed on the network.
    void DestroyObject();
    bool IsEmpty() const;

    std::string assetReferenceName;  // the template clients build the bag from
    std::vector<SlotData> loot;
    // The players who have the bag open, each at most once.
    std::vector<engine::Ref<MainOpener>> activePlayers;
};

}  // namespace game
