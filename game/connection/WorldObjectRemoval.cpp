/*
 * Takes the object out of each registered player's stream before destroying it on the network, so
 * StreamExit still has the object to work with.
 */
#include "game/connection/WorldObjectRemoval.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

void RemoveWorldObject(engine::GameObject& object) {
    engine::World& world = object.GetWorld();
    for (PlayerManager* player : PlayerRegistry::GetPlayers(world)) player->StreamExit(object);
    engine::NetworkServer::Of(world).Destroy(object);
}

}  // namespace game
