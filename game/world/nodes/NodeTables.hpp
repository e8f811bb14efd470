#pragma once

#include <filesystem>
#include <memory>

#include "game/terrain/BushTable.hpp"
#include "game/terrain/ResourceNodeTable.hpp"

namespace engine {
class World;
}

namespace game {

// The node table and the bush list a world's ResourceHealthManager reads when it wakes. Per world
// (World::Statics); a program sets them from its data folder before the scene loads, tests set
// small tables. Without them the world has no nodes and no bushes.
struct NodeTables {
    std::shared_ptr<const ResourceNodeTable> nodes;
    std::shared_ptr<const BushTable> bushes;

    static NodeTables& Of(engine::World& world);
    // Reads map/nodes.json and map/bushes.json of `dataFolder`; throws TableError.
    static void LoadFolder(engine::World& world, const std::filesystem::path& dataFolder);
};

}  // namespace game
