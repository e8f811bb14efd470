/*
 * Rebuilds the block list from the hierarchy, starting at the house's children, so the house
 * object itself is not searched.
 */
#include "game/building/HouseManager.hpp"

#include "engine/core/GameObject.hpp"
#include "game/building/BlockInfo.hpp"

namespace game {

void HouseManager::UpdateBuildingBlocks() {
    buildingBlocks.clear();
    for (engine::GameObject* child : GetTransform().Children())
        for (BlockInfo* block : child->GetComponentsInChildren<BlockInfo>())
            buildingBlocks.emplace_back(block);
}

}  // namespace game
