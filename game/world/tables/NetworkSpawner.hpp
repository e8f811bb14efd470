#pragma once

#include "game/world/tables/SpawnOrder.hpp"

namespace game {

// Makes an object from its template and spawns it on the network (the networking layer's side
// of the server's start sequence).
class NetworkSpawner {
public:
    virtual ~NetworkSpawner() = default;
    virtual void SpawnOnNetwork(const SpawnOrder& order) = 0;
};

}  // namespace game
