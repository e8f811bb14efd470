#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.hpp"
#include "game/terrain/ResourceNodeTable.hpp"

namespace game {

// The node table's reset: every row renumbered to its position and its start health taken from
// its node template's ResourceHealth, so the table follows the templates after they change.
class NodeHealthReset {
public:
    static constexpr const char* Done = "Resource Health List has been reset.";

    // Every template of the data folder, with the game's component types.
    static std::shared_ptr<const engine::AssetCatalogue> LoadCatalogue(
        const std::filesystem::path& dataFolder);
    // The reset of a parsed nodes.json. Throws TableError naming the row for a key without a
    // node template, and for anything the node table itself refuses.
    static ResourceNodeTable Reset(nlohmann::json table, const engine::AssetCatalogue& templates);
    // Reads `mapDir`/nodes.json and writes the reset table back in the generator's format.
    static void ResetFile(const engine::AssetCatalogue& templates,
                          const std::filesystem::path& mapDir);
};

}  // namespace game
