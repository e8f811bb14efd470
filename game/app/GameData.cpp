/*
 * Loads the content tables first, takes their hash, then reads the asset catalogue with the
 * component types of the given role.
 */
#include "game/app/GameData.hpp"

#include "game/app/GameComponents.hpp"

namespace game {

GameData GameData::Load(const std::filesystem::path& dataFolder, ComponentSet set) {
    GameData data;
    data.tables = GameTables::Load(dataFolder / "tables");
    data.dataHash = data.tables->ContentHashHex();
    data.catalogue = engine::AssetCatalogue::Load(dataFolder, GameComponentTypes(set));
    return data;
}

}  // namespace game
