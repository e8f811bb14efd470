#include "game/building/BlockRegistry.hpp"

#include "engine/core/World.hpp"

namespace game {

BlockRegistry::Blocks::Blocks(engine::World& world) : world(world) {
    world.AddSystem(*this);
}

BlockRegistry::Blocks::~Blocks() {
    world.RemoveSystem(*this);
}

BlockRegistry::Blocks& BlockRegistry::Of(engine::World& world) {
    return world.Statics<Blocks>(world);
}

void BlockRegistry::RegisterBlock(engine::World& world, BlockInfo* block) {
    Blocks& registry = Of(world);
    registry.blocks.push_back(block);
    ++registry.listed[block];
    ++registry.count;
}

void BlockRegistry::UnregisterBlock(engine::World& world, BlockInfo* block) {
    Blocks& registry = Of(world);
    auto found = registry.listed.find(block);
    if (found == registry.listed.end()) return;
    if (--found->second == 0) registry.listed.erase(found);
    ++registry.leaving[block];
    --registry.count;
}

std::vector<BlockInfo*>& BlockRegistry::GetBlocks(engine::World& world) {
    Blocks& registry = Of(world);
    registry.TakeOutLeaving();
    return registry.blocks;
}

std::size_t BlockRegistry::CountBlocks(engine::World& world) {
    return Of(world).count;
}

// Entries of one block leave first to last, so that an entry added since stays.
void BlockRegistry::Blocks::TakeOutLeaving() {
    if (leaving.empty()) return;
    std::erase_if(blocks, [this](BlockInfo* block) {
        auto found = leaving.find(block);
        if (found == leaving.end()) return false;
        if (--found->second == 0) leaving.erase(found);
        return true;
    });
}

}  // namespace game
