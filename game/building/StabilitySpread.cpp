#include "game/building/StabilitySpread.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BlockRegistry.hpp"

namespace game {

StabilitySpread& StabilitySpread::Of(engine::World& world) {
    return world.Statics<StabilitySpread>(world);
}

void StabilitySpread::Queue(BlockInfo& block) {
    engine::GameObject& object = block.GetGameObject();
    // A block on its way out goes whatever its value; it stays readable as a support.
    if (object.IsDestroying() || !pending.insert(&block).second) return;
    heap.push_back(
        {object.GetTransform().Position().y, object.Id(), engine::Ref<BlockInfo>(block)});
    std::push_heap(heap.begin(), heap.end(), Later{});
}

// A block of an acyclic structure is recomputed again only when a support of the same height
// and a later age changes after it; that stays far below one pass per live block.
int StabilitySpread::Cap() const {
    return static_cast<int>(BlockRegistry::CountBlocks(world)) + 64;
}

void StabilitySpread::Run() {
    if (running) return;
    running = true;
    const int cap = Cap();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Entry next = heap.back();
        heap.pop_back();
        pending.erase(next.block.Target());
        BlockInfo* block = next.block.Get();
        if (!block) continue;
        int& count = passes[block];
        if (++count > cap) {
            if (count == cap + 1)
                world.GetLog().Warning("Stability spread stopped at a link cycle: " +
                                       block->GetGameObject().Name());
            continue;
        }
        if (block->RecomputeStability()) QueueResting(*block);
    }
    passes.clear();
    running = false;
}

void StabilitySpread::QueueResting(BlockInfo& block) {
    for (auto* list : {&block.connectedBases, &block.connectedWalls, &block.connectedCeilings})
        for (const auto& link : *list)
            if (BlockInfo* resting = link.Get()) Queue(*resting);
}

}  // namespace game
