#pragma once

#include <vector>

#include "game/world/UpkeepRegistry.hpp"

namespace engine {
class World;
}

namespace game {

// The half-hourly pass's view of one world's cabinets and blocks (their registries). The server
// program hands it to the world scene.
class BuildingUpkeep : public UpkeepRegistry {
public:
    static BuildingUpkeep& Of(engine::World& world);

    explicit BuildingUpkeep(engine::World& world) : world(world) {}

    std::vector<UpkeepCabinet*> Cabinets() override;
    const std::vector<UpkeepBlock*>& Blocks() override;

private:
    engine::World& world;
    // Kept from pass to pass: a pass over thousands of blocks then asks for no large block of
    // memory, which would first make the allocator merge every small one freed since the last.
    std::vector<UpkeepBlock*> blocks;
};

}  // namespace game
