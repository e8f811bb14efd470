/*
 * Ties an object's life to the network: a scene object announces itself to the server or client
 * when it wakes, and each side that knows it is told when it is destroyed.
 */
#include "engine/net/NetworkIdentity.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine {

void NetworkIdentity::Configure(const FieldReader& fields) {
    fields.Read("sceneId", sceneId);
}

void NetworkIdentity::Awake() {
    if (sceneId == 0) return;
    World& world = GetWorld();
    if (world.GetRole() == World::Role::Server) {
        if (world.ServerActive()) NetworkServer::Of(world).SpawnSceneObject(*this);
    } else {
        NetworkClient::Of(world).AddSceneObject(*this);
    }
}

void NetworkIdentity::OnDestroy() {
    World& world = GetWorld();
    if (isServer) NetworkServer::Of(world).Unspawn(*this);
    // sceneRegistered covers a scene object that registered but was never bound.
    if (isClient || sceneRegistered) NetworkClient::Of(world).Forget(*this);
}

}  // namespace engine
