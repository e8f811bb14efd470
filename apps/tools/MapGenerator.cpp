/*
 * Samples the terrain model into tiles and stores them beside an index that lists them. Model
 * comes first, as the pads under the authored points are part of the terrain; Write then runs
 * BuildTile for each grid cell, and the index also records the model's seed.
 */
#include "apps/tools/MapGenerator.hpp"

#include "apps/tools/WriteFileBytes.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/terrain/TerrainPads.hpp"

namespace game {

TerrainModel MapGenerator::Model(const GameTables& tables, std::uint32_t seed) {
    return TerrainModel(seed, TerrainPads::FromPoints(TerrainPads::AuthoredPoints(tables)));
}

MapTile MapGenerator::BuildTile(const TerrainModel& model, int ix, int iz) {
    MapTileIndex::Entry entry = MapTileIndex::ForGrid(ix, iz);
    MapTile tile(entry.originX, entry.originZ, MapBounds::TileSize);
    int cells = tile.Samples() - 1;
    // Samples sit on both edges of a tile, so there is one cell fewer than samples. With 4 cells,
    // column 4 of tile 0 and column 0 of tile 1 both have whole-map index 4.
    double spacing = MapBounds::TileSize / cells;
    for (int row = 0; row < tile.Samples(); ++row) {
        double z = MapBounds::MinZ + spacing * (iz * cells + row);
        for (int column = 0; column < tile.Samples(); ++column) {
            double x = MapBounds::MinX + spacing * (ix * cells + column);
            tile.SetHeight(column, row, model.Height(x, z));
        }
    }
    // The ground layers have their own sample count, hence a second grid with its own spacing over
    // the same area.
    int layerCells = tile.LayerSamples() - 1;
    double layerSpacing = MapBounds::TileSize / layerCells;
    for (int row = 0; row < tile.LayerSamples(); ++row) {
        double z = MapBounds::MinZ + layerSpacing * (iz * layerCells + row);
        for (int column = 0; column < tile.LayerSamples(); ++column) {
            double x = MapBounds::MinX + layerSpacing * (ix * layerCells + column);
            tile.SetLayerSample(column, row, model.Layers(x, z));
        }
    }
    return tile;
}

void MapGenerator::Write(const TerrainModel& model, const std::filesystem::path& mapDir) {
    std::filesystem::create_directories(mapDir / "tiles");
    MapTileIndex index;
    index.seed = model.Seed();
    for (int iz = 0; iz < MapBounds::TilesZ; ++iz) {
        for (int ix = 0; ix < MapBounds::TilesX; ++ix) {
            MapTileIndex::Entry entry = MapTileIndex::ForGrid(ix, iz);
            std::vector<std::uint8_t> bytes = BuildTile(model, ix, iz).Serialize();
            // The file name is relative to the map folder. It is used here before the entry is
            // moved into the index.
            WriteFileBytes(mapDir / entry.file, bytes.data(), bytes.size());
            index.tiles.push_back(std::move(entry));
        }
    }
    // The index goes last, so an exception while building a tile leaves any earlier index as it
    // was.
    std::string text = index.Serialize();
    WriteFileBytes(mapDir / MapTileIndex::File, text.data(), text.size());
}

}  // namespace game
