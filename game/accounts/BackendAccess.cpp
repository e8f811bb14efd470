/*
 * Keeps a plain pointer to the backend client per world without owning it, so the client must
 * outlive its users, and callers test Get for null.
 */
#include "game/accounts/BackendAccess.hpp"

#include "engine/core/World.hpp"

namespace game {

void BackendAccess::Use(engine::World& world, backend::BackendClient* client) {
    world.Statics<BackendAccess>().client = client;
}

backend::BackendClient* BackendAccess::Get(engine::World& world) {
    return world.Statics<BackendAccess>().client;
}

}  // namespace game
