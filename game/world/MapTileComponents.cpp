/*
 * Ties the type names used by map tile templates to their component classes; each string must
 * match the templates.
 */
#include "game/world/MapTileComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/FarhollowChunkSystem.hpp"
#include "game/world/FarhollowTile.hpp"

namespace game {

void RegisterMapTileComponents(engine::ComponentTypes& types) {
    types.Register<FarhollowChunkSystem>("FarhollowChunkSystem");
    types.Register<FarhollowTile>("FarhollowTile");
}

}  // namespace game
