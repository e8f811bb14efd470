/*
 * Keeps one list of block pointers per world, created on first use through the world's statics and
 * hooked in as a world system. Registration appends at once. Removal only notes the pointer, and
 * one later pass takes the noted entries out, at the end of the frame or when the list is read.
 * The counter follows both calls immediately, so counting needs no such pass.
 */
#include "game/building/BlockRegistry.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/World.hpp"
#include "game/building/BlockInfo.hpp"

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
    ++block->registryEntries;
    ++registry.count;
}

void BlockRegistry::UnregisterBlock(engine::World& world, BlockInfo* block) {
    Blocks& registry = Of(world);
    // A block without entries is ignored, so neither its own counter nor the world's can fall
    // below zero.
    if (block->registryEntries == 0) return;
    --block->registryEntries;
    // Room for every entry at a frame's first leaver, so the list does not grow piecemeal.
    if (registry.leaving.empty()) registry.leaving.reserve(registry.count);
    registry.leaving.push_back({block, 1});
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
    // The pass compares addresses and reads nothing through them, so a noted block may already be
    // gone. With a block listed twice and noted once, the first entry goes and the second stays.
    if (leaving.empty()) return;
    const auto earlier = [](const Leaving& a, const Leaving& b) {
        return std::less<>()(a.block, b.block);
    };
    std::sort(leaving.begin(), leaving.end(), earlier);
    // One pair per block, counting its entries.
    std::size_t kept = 0;
    for (std::size_t i = 1; i < leaving.size(); ++i)
        if (leaving[i].block == leaving[kept].block)
            ++leaving[kept].entries;
        else
            leaving[++kept] = leaving[i];
    leaving.resize(kept + 1);
    std::erase_if(blocks, [&](BlockInfo* block) {
        // The 0 is a filler; the ordering looks at the address alone.
        auto found = std::lower_bound(leaving.begin(), leaving.end(), Leaving{block, 0}, earlier);
        if (found == leaving.end() || found->block != block || found->entries == 0) return false;
        --found->entries;
        return true;
    });
    leaving.clear();
}

}  // namespace game
