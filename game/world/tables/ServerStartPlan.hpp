#pragma once

#include <array>
#include <vector>

#include "engine/core/Random.hpp"
#include "game/world/tables/SpawnOrder.hpp"
#include "game/world/tables/SpawnPoint.hpp"

namespace game {

class GameTables;

// What the server spawns when the world scene starts: a recycler at every authored point and at
// the four fixed points, then every start object with a random yaw.
class ServerStartPlan {
public:
    // The fixed recycler points, appended after the authored ones; the terrain has its ground
    // at these heights.
    static std::array<SpawnPoint, 4> FixedRecyclerPoints();

    static std::vector<SpawnOrder> Recyclers(const GameTables& tables);
    // One yaw in [0, 360] degrees is drawn per entry, in table order.
    static std::vector<SpawnOrder> Objects(const GameTables& tables, engine::Random& random);
};

}  // namespace game
