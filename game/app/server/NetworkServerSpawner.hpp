#pragma once

#include "engine/core/World.hpp"
#include "game/world/tables/NetworkSpawner.hpp"

namespace game {

// The server's start objects (recyclers, the authored list) made and shown through the
// networking layer.
class NetworkServerSpawner : public NetworkSpawner {
public:
    explicit NetworkServerSpawner(engine::World& world) : world(world) {}
    void SpawnOnNetwork(const SpawnOrder& order) override;

private:
    engine::World& world;
};

}  // namespace game
