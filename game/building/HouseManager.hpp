#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class BlockInfo;

// A house object on a client: groups the blocks placed below it in the hierarchy.
class HouseManager : public engine::Component {
public:
    // Refills `buildingBlocks` with the block record of every active object below the house.
    void UpdateBuildingBlocks();

    std::vector<engine::Ref<BlockInfo>> buildingBlocks;
};

}  // namespace game
