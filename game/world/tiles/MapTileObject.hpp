#pragma once

namespace engine {
class GameObject;
}

namespace game {

class MapTile;

// The content of one loaded map tile: an object on the "Terrain" layer with the tile's height
// field as a collider and as a terrain mesh, its corner at the tile's south-west origin.
class MapTileObject {
public:
    // Made under `anchor`, which stands at the tile's centre.
    static engine::GameObject& Build(const MapTile& tile, engine::GameObject& anchor);
};

}  // namespace game
