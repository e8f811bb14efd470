/*
 * Reads tables, their hash and the catalogue in that order; an exception from a loader leaves the
 * caller with no half-filled result.
 */
#include "game/app/ProgramData.hpp"

#include "game/app/GameComponents.hpp"

namespace game {

ProgramData ProgramData::Load(const std::filesystem::path& dataFolder, ComponentSet set) {
    ProgramData data;
    data.tables = GameTables::Load(dataFolder / "tables");
    data.dataHash = data.tables->ContentHashHex();
    data.catalogue = engine::AssetCatalogue::Load(dataFolder, GameComponentTypes(set));
    return data;
}

}  // namespace game
