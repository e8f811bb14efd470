#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/terrain/MapTile.hpp"
#include "game/terrain/MapTileIndex.hpp"

namespace game {

// Where a client's map tiles come from: the list of tiles and the asynchronous load of one
// tile's ground by its asset key.
class MapTileSource {
public:
    // The loaded tile, or null when it could not be loaded. Always called later, on the main
    // loop of the world that asked.
    using Completion = std::function<void(std::shared_ptr<const MapTile>)>;

    virtual ~MapTileSource() = default;
    virtual const std::vector<MapTileIndex::Entry>& Tiles() const = 0;
    virtual void Load(const std::string& key, Completion done) = 0;
};

}  // namespace game
