#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// data/map/tiles.json: every tile of the map with its asset key, its south-west corner, its
// centre (where the tile's anchor stands) and its file relative to the map folder.
class MapTileIndex {
public:
    static constexpr const char* File = "tiles.json";

    struct Entry {
        std::string key;
        float originX = 0;
        float originZ = 0;
        std::string file;

        float CentreX() const;
        float CentreZ() const;
    };

    // The key and file of the tile in column `ix` (x) and row `iz` (z) of the grid.
    static Entry ForGrid(int ix, int iz);

    // Throws TableError naming the file, the tile and the field.
    static MapTileIndex Load(const std::filesystem::path& mapDir);
    static MapTileIndex Parse(const std::string& text);
    std::string Serialize() const;

    std::uint32_t seed = 0;
    std::vector<Entry> tiles;  // row by row from the south-west corner
};

}  // namespace game
