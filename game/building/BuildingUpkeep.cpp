/*
 * Adapts the two per-world registries to the interface the upkeep pass works through, handing out
 * copies of their pointers so that the pass walks its own lists.
 */
#include "game/building/BuildingUpkeep.hpp"

#include "engine/core/World.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BlockRegistry.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetRegistry.hpp"

namespace game {

BuildingUpkeep& BuildingUpkeep::Of(engine::World& world) {
    return world.Statics<BuildingUpkeep>(world);
}

std::vector<UpkeepCabinet*> BuildingUpkeep::Cabinets() {
    const auto& cabinets = CabinetRegistry::GetCabinets(world);
    return {cabinets.begin(), cabinets.end()};
}

const std::vector<UpkeepBlock*>& BuildingUpkeep::Blocks() {
    const auto& registered = BlockRegistry::GetBlocks(world);
    // assign reuses the capacity left from the last call; the returned reference shows the new
    // contents after the next one.
    blocks.assign(registered.begin(), registered.end());
    return blocks;
}

}  // namespace game
