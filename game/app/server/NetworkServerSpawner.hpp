#pragma once

#include "engine/core/World.hpp"
#include "game/world/tables/NetworkSpawner.hpp"

namespace game {

// The server's start objects (recyclers, the authored list, bushes) made and spawned through the
// networking layer, shown by it only when the order says so.
class NetworkServerSpawner : public NetworkSpawner {
public:
    explicit NetworkServerSpawner(engine::World& world) : world(world) {}
    void SpawnOnNetwork(const SpawnOrder& order) override;

private:
    engine::World& world;
};

}  // namespace game
