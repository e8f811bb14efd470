/*
 * Keeps the player list in the world's statics, so two worlds in one process never share it.
 * Registering does not check for duplicates: a player added twice needs two removals.
 */
#include "game/core/PlayerRegistry.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void PlayerRegistry::RegisterPlayer(engine::World& world, PlayerManager* player) {
    GetPlayers(world).push_back(player);
}

void PlayerRegistry::UnregisterPlayer(engine::World& world, PlayerManager* player) {
    auto& players = GetPlayers(world);
    auto found = std::find(players.begin(), players.end(), player);
    if (found != players.end()) players.erase(found);
}

std::vector<PlayerManager*>& PlayerRegistry::GetPlayers(engine::World& world) {
    return world.Statics<Players>().players;
}

}  // namespace game
