#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.hpp"
#include "game/app/ComponentSet.hpp"
#include "game/world/tables/GameTables.hpp"

namespace game {

// Everything a role loads from the data folder at start: the templates and scenes, the content
// tables and their hash (which client and server compare at the handshake).
struct ProgramData {
    std::shared_ptr<const engine::AssetCatalogue> catalogue;
    std::shared_ptr<const GameTables> tables;
    std::string dataHash;

    // Throws engine::AssetError or TableError naming the file and the field.
    static ProgramData Load(const std::filesystem::path& dataFolder, ComponentSet set);
};

}  // namespace game
