#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "game/terrain/GroundLayer.hpp"
#include "game/terrain/MapTile.hpp"

namespace game {

// The whole map's tiles for point queries (tools, tests, the server's placement checks).
// Outside the map there is no tile: every query answers none there rather than clamping, so a
// caller cannot mistake the sea beyond the rim for ground.
class MapTileSet {
public:
    // Tiles row by row from the south-west corner, TilesX × TilesZ of them.
    explicit MapTileSet(std::vector<MapTile> tiles);
    // Loads tiles.json and every tile it names; throws TableError.
    static MapTileSet Load(const std::filesystem::path& mapDir);

    const MapTile* TileAt(float x, float z) const;
    const MapTile& Tile(int ix, int iz) const;
    std::optional<float> HeightAt(float x, float z) const;
    // Steepness (rise over run) from central differences one unit either side.
    std::optional<float> SlopeAt(float x, float z) const;
    std::optional<std::array<float, GroundLayerCount>> LayersAt(float x, float z) const;

private:
    std::vector<MapTile> tiles;
};

}  // namespace game
