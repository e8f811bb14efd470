#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {
class World;
}

namespace game {

class BlockInfo;

// Spreads a stability change up a structure on a worklist instead of by recursion. Blocks are
// recomputed lowest first (then by age), a block is queued at most once while it waits, and it is
// queued again only when one of its supports changes after it was recomputed. Acyclic structures
// settle with every block recomputed a few times at most; two probes alive together may link a
// pair both ways, and such a link cycle is ended by a cap on one block's recomputations in one
// spread, with a log line.
class StabilitySpread {
public:
    static StabilitySpread& Of(engine::World& world);

    explicit StabilitySpread(engine::World& world) : world(world) {}

    void Queue(BlockInfo& block);
    // Recomputes every queued block, and the blocks resting on each one that changes, until
    // nothing changes. A call made while a spread runs only queues: the running one finishes it.
    void Run();

private:
    struct Entry {
        float height;
        std::uint64_t age;
        engine::Ref<BlockInfo> block;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.height != b.height ? a.height > b.height : a.age > b.age;
        }
    };

    void QueueResting(BlockInfo& block);
    int Cap() const;

    engine::World& world;
    std::vector<Entry> heap;
    std::unordered_set<const BlockInfo*> pending;
    std::unordered_map<const BlockInfo*, int> passes;
    bool running = false;
};

}  // namespace game
