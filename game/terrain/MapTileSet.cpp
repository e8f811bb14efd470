/*
 * Answers point queries over the whole map by finding the tile under a point and passing the
 * question on to it. Load takes the checked index, sorts its entries into grid order and reads the
 * tiles in that order, since Tile finds a tile purely by its place in the vector. HeightAt and
 * LayersAt go through TileAt, and SlopeAt builds on HeightAt.
 */
#include "game/terrain/MapTileSet.hpp"

#include <algorithm>
#include <cmath>

#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

// `this->` matters below: the bare name is the parameter, which has already been moved from. Only
// the count is checked, so the caller answers for the order.
MapTileSet::MapTileSet(std::vector<MapTile> tiles) : tiles(std::move(tiles)) {
    if (this->tiles.size() != static_cast<std::size_t>(MapBounds::TilesX * MapBounds::TilesZ))
        throw TableError(MapTileIndex::File, "", "tiles", "do not cover the map");
}

MapTileSet MapTileSet::Load(const std::filesystem::path& mapDir) {
    MapTileIndex index = MapTileIndex::Load(mapDir);
    // These point into `index`, which must stay alive and unchanged until the tiles are read.
    std::vector<const MapTileIndex::Entry*> grid(index.tiles.size());
    for (const MapTileIndex::Entry& entry : index.tiles) {
        // Parse accepted exact grid corners only, so the cast loses nothing here.
        auto ix = static_cast<int>((entry.originX - MapBounds::MinX) / MapBounds::TileSize);
        auto iz = static_cast<int>((entry.originZ - MapBounds::MinZ) / MapBounds::TileSize);
        // Row-major: column 2 of row 1 lands at TilesX + 2.
        grid[static_cast<std::size_t>(iz * MapBounds::TilesX + ix)] = &entry;
    }
    std::vector<MapTile> tiles;
    // No slot is null, because Parse refuses repeated cells and a wrong count.
    for (const MapTileIndex::Entry* entry : grid) {
        MapTile tile = MapTile::Load(mapDir / entry->file);
        if (tile.OriginX() != entry->originX || tile.OriginZ() != entry->originZ ||
            tile.Size() != MapBounds::TileSize)
            throw TableError(entry->file, entry->key, "origin", "does not match tiles.json");
        tiles.push_back(std::move(tile));
    }
    return MapTileSet(std::move(tiles));
}

// Unchecked: ix must lie in [0, TilesX) and iz in [0, TilesZ).
const MapTile& MapTileSet::Tile(int ix, int iz) const {
    return tiles[static_cast<std::size_t>(iz * MapBounds::TilesX + ix)];
}

// The pointer refers into this set and is valid no longer than the set.
const MapTile* MapTileSet::TileAt(float x, float z) const {
    if (!MapBounds::Contains(x, z)) return nullptr;
    // A point on a shared edge belongs to the tile east or north of it (both agree there); the
    // map's far edges belong to the last tile.
    int ix = std::min(static_cast<int>(std::floor((x - MapBounds::MinX) / MapBounds::TileSize)),
                      MapBounds::TilesX - 1);
    int iz = std::min(static_cast<int>(std::floor((z - MapBounds::MinZ) / MapBounds::TileSize)),
                      MapBounds::TilesZ - 1);
    return &Tile(ix, iz);
}

std::optional<float> MapTileSet::HeightAt(float x, float z) const {
    const MapTile* tile = TileAt(x, z);
    if (!tile) return std::nullopt;
    return tile->HeightAt(x, z);
}

std::optional<float> MapTileSet::SlopeAt(float x, float z) const {
    auto east = HeightAt(x + 1, z);
    auto west = HeightAt(x - 1, z);
    auto north = HeightAt(x, z + 1);
    auto south = HeightAt(x, z - 1);
    if (!east || !west || !north || !south) return std::nullopt;
    float gx = (*east - *west) / 2;
    float gz = (*north - *south) / 2;
    return std::sqrt(gx * gx + gz * gz);
}

std::optional<std::array<float, GroundLayerCount>> MapTileSet::LayersAt(float x, float z) const {
    const MapTile* tile = TileAt(x, z);
    if (!tile) return std::nullopt;
    return tile->LayersAt(x, z);
}

}  // namespace game
