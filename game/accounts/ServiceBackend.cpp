/*
 * Keeps the client pointer in the world's statics, so setting it for one world leaves another
 * world's client alone.
 */
#include "game/accounts/ServiceBackend.hpp"

#include "engine/core/World.hpp"

namespace game {

void ServiceBackend::Use(engine::World& world, backend::BackendClient* client) {
    world.Statics<ServiceBackend>().client = client;
}

backend::BackendClient* ServiceBackend::Get(engine::World& world) {
    return world.Statics<ServiceBackend>().client;
}

}  // namespace game
