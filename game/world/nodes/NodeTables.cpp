/*
 * Keeps one set of node and bush tables per world, loaded from the data folder's "map" directory.
 */
#include "game/world/nodes/NodeTables.hpp"

#include "engine/core/World.hpp"

namespace game {

NodeTables& NodeTables::Of(engine::World& world) {
    return world.Statics<NodeTables>();
}

void NodeTables::LoadFolder(engine::World& world, const std::filesystem::path& dataFolder) {
    const std::filesystem::path mapDir = dataFolder / "map";
    NodeTables& tables = Of(world);
    // Loading again replaces the pointer; holders of the earlier table keep it alive.
    tables.nodes = std::make_shared<const ResourceNodeTable>(ResourceNodeTable::Load(mapDir));
    tables.bushes = std::make_shared<const BushTable>(BushTable::Load(mapDir));
}

}  // namespace game
