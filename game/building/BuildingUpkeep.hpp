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
    std::vector<UpkeepBlock*> Blocks() override;

private:
    engine::World& world;
};

}  // namespace game
