#include "game/world/tiles/MapTileComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/FarhollowTile.hpp"

namespace game {

void RegisterMapTileComponents(engine::ComponentTypes& types) {
    types.Register<FarhollowChunkSystem>("FarhollowChunkSystem");
    types.Register<FarhollowTile>("FarhollowTile");
}

}  // namespace game
