/*
 * Gives the world tests the committed tables and map ground, each loaded on first use and then
 * handed out as a const reference to the same object.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "game/terrain/MapTileSet.hpp"
#include "game/world/tables/GameTables.hpp"

namespace game::test {

// The committed content, loaded once per test binary.
inline std::filesystem::path DataDir() {
    // FH_SOURCE_DIR has to be defined by the build.
    return std::filesystem::path(FH_SOURCE_DIR) / "data";
}

inline const GameTables& RealTables() {
    static std::shared_ptr<const GameTables> tables = GameTables::Load(DataDir() / "tables");
    return *tables;
}

inline const MapTileSet& RealGround() {
    static MapTileSet ground = MapTileSet::Load(DataDir() / "map");
    return ground;
}

}  // namespace game::test
