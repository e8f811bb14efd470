#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/WorldSystem.hpp"

namespace engine {
class World;
}

namespace game {

class BlockInfo;

// The server's live blocks, one list per world. Each block adds itself when it wakes on the server
// and removes itself when it goes (at the end of the frame of its removal), so a walk over the
// list sees no entry disappear during the walk.
class BlockRegistry {
public:
    // Appends; does not test for duplicates.
    static void RegisterBlock(engine::World& world, BlockInfo* block);
    // Removes the first occurrence; nothing when absent.
    static void UnregisterBlock(engine::World& world, BlockInfo* block);
    static std::vector<BlockInfo*>& GetBlocks(engine::World& world);
    // The number of entries GetBlocks would return, without reading the list.
    static std::size_t CountBlocks(engine::World& world);

private:
    // A frame's removals leave the list together in one pass, once the frame's removals are done
    // (or at an earlier read): removing each from the middle of a long list on its own would cost
    // the whole list every time.
    struct Blocks : engine::WorldSystem {
        explicit Blocks(engine::World& world);
        ~Blocks() override;
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;
        void AfterFrame(engine::World&) override { TakeOutLeaving(); }
        void TakeOutLeaving();

        // A block's first entries still to take out, and how many.
        struct Leaving {
            const BlockInfo* block;
            int entries;
        };

        engine::World& world;
        std::vector<BlockInfo*> blocks;
        // One per entry to take out until the pass sorts and counts them. A plain list that keeps
        // its room: a frame removing thousands of blocks adds no node per block.
        std::vector<Leaving> leaving;
        std::size_t count = 0;
    };
    static Blocks& Of(engine::World& world);
};

}  // namespace game
