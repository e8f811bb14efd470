#pragma once

#include <cstdint>
#include <filesystem>

#include "game/terrain/MapTile.hpp"
#include "game/terrain/TerrainModel.hpp"

namespace game {

class GameTables;

// Writes the map's tiles from the terrain model: data/map/tiles/*.fht and tiles.json.
class MapGenerator {
public:
    // The terrain with a level pad under every authored point of the tables.
    static TerrainModel Model(const GameTables& tables, std::uint32_t seed);
    // Tile (ix, iz) of the grid; sample positions come from whole-map sample indices, so
    // neighbours compute their shared edge from the very same coordinates.
    static MapTile BuildTile(const TerrainModel& model, int ix, int iz);
    static void Write(const TerrainModel& model, const std::filesystem::path& mapDir);
};

}  // namespace game
