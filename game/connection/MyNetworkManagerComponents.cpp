/*
 * Ties two component classes to the string names that templates look them up by, so the strings
 * must match template data.
 */
#include "game/connection/MyNetworkManagerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/ServerListUpdater.hpp"

namespace game {

void RegisterNetManagerComponents(engine::ComponentTypes& types) {
    types.Register<MyNetworkManager>("MyNetworkManager");
    types.Register<ServerListUpdater>("ServerListUpdater");
}

}  // namespace game
