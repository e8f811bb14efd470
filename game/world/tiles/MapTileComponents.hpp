#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes the map tiles' components available to templates: "FarhollowChunkSystem",
// "FarhollowTile".
void RegisterMapTileComponents(engine::ComponentTypes& types);

}  // namespace game
