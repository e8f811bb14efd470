#include "game/building/BlockRegistry.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void BlockRegistry::RegisterBlock(engine::World& world, BlockInfo* block) {
    GetBlocks(world).push_back(block);
}

void BlockRegistry::UnregisterBlock(engine::World& world, BlockInfo* block) {
    auto& blocks = GetBlocks(world);
    auto found = std::find(blocks.begin(), blocks.end(), block);
    if (found != blocks.end()) blocks.erase(found);
}

std::vector<BlockInfo*>& BlockRegistry::GetBlocks(engine::World& world) {
    return world.Statics<Blocks>().blocks;
}

}  // namespace game
