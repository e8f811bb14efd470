#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/world/tiles/MapTileSource.hpp"

namespace engine {
class World;
}

namespace game {

// The map tiles of a data folder's map/: tiles.json names every tile and its file; a load
// reads the file on a later frame of the world's main loop.
class MapTileFolder : public MapTileSource {
public:
    // Reads tiles.json; throws TableError when it cannot be used.
    MapTileFolder(engine::World& world, std::filesystem::path mapDir);

    const std::vector<MapTileIndex::Entry>& Tiles() const override { return index.tiles; }
    // An unknown key, an unreadable or a malformed file completes with null and a log line.
    void Load(const std::string& key, Completion done) override;

private:
    engine::World& world;
    std::filesystem::path mapDir;
    MapTileIndex index;
};

}  // namespace game
