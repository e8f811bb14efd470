/*
 * Looks a key up in an index read once by the constructor, then posts a task that reads the tile's
 * file and hands the result, or null, to the completion.
 */
#include "game/world/tiles/MapTileFolder.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/World.hpp"

namespace game {

// `index` is declared after `mapDir`, so the member is already set when it is read; the parameter
// has been moved from.
MapTileFolder::MapTileFolder(engine::World& world, std::filesystem::path mapDir)
    : world(world), mapDir(std::move(mapDir)), index(MapTileIndex::Load(this->mapDir)) {}

void MapTileFolder::Load(const std::string& key, Completion done) {
    auto entry = std::find_if(index.tiles.begin(), index.tiles.end(),
                              [&](const MapTileIndex::Entry& e) { return e.key == key; });
    // Stays empty for an unknown key, which is reported inside the task so that `done` is not
    // called from within Load.
    std::filesystem::path file;
    if (entry != index.tiles.end()) file = mapDir / entry->file;
    // The task owns what it needs: the folder may be replaced before it runs.
    world.Post([&log = world.GetLog(), key, file, done = std::move(done)] {
        if (file.empty()) {
            log.Error("unknown map tile '" + key + "'");
            done(nullptr);
            return;
        }
        std::shared_ptr<const MapTile> tile;
        try {
            tile = std::make_shared<const MapTile>(MapTile::Load(file));
        } catch (const std::exception& e) {
            log.Error("map tile '" + key + "' failed to load: " + e.what());
        }
        done(std::move(tile));
    });
}

}  // namespace game
