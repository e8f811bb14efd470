/*
 * Passes a start order to the world's network server; a failed spawn is logged and not reported to
 * the caller, which can continue with the next.
 */
#include "game/app/server/NetworkServerSpawner.hpp"

#include "engine/net/NetworkServer.hpp"
#include "game/world/tables/SpawnOrder.hpp"

namespace game {

void NetworkServerSpawner::SpawnOnNetwork(const SpawnOrder& order) {
    if (!engine::NetworkServer::Of(world).Spawn(order.templateKey, order.position, order.rotation))
        world.GetLog().Error("start object '" + order.templateKey + "' could not be made");
}

}  // namespace game
