/*
 * Binds the type names used in templates to the component classes they create, SetTerrainShader
 * among them; a changed name here must be changed in the data too.
 */
#include "game/world/tiles/MapTileComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/FarhollowTile.hpp"
#include "game/world/tiles/SetTerrainShader.hpp"

namespace game {

void RegisterMapTileComponents(engine::ComponentTypes& types) {
    types.Register<FarhollowChunkSystem>("FarhollowChunkSystem");
    types.Register<FarhollowTile>("FarhollowTile");
    types.Register<SetTerrainShader>("SetTerrainShader");
}

}  // namespace game
