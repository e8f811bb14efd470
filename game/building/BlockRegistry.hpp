#pragma once

#include <vector>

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

private:
    struct Blocks {
        std::vector<BlockInfo*> blocks;
    };
};

}  // namespace game
