/*
 * Turns the loaded tables into lists of spawn orders and spawns nothing itself. Each order copies
 * its template key and position, so the lists do not depend on the tables afterwards.
 */
#include "game/world/tables/ServerStartPlan.hpp"

#include "game/world/tables/GameTables.hpp"

namespace game {

std::array<SpawnPoint, 4> ServerStartPlan::FixedRecyclerPoints() {
    auto point = [](float x, float y, float z, float yaw) {
        return SpawnPoint{engine::Vec3(x, y, z), engine::EulerDegrees(0, yaw, 0)};
    };
    return {point(4733.0f, 59.623f, 3782.1f, 51.1f), point(3684.71f, 53.257f, 4263.28f, 35.0f),
            point(2736.49f, 81.12f, 3801.85f, 21.355f), point(4095.3f, 79.39f, 1940.66f, 82.0f)};
}

std::vector<SpawnOrder> ServerStartPlan::Recyclers(const GameTables& tables) {
    // With two authored points the result holds six orders, the fixed four last. All of them use
    // the same template.
    std::vector<SpawnOrder> orders;
    for (const SpawnPoint& point : tables.recyclerSpawnPoints)
        orders.push_back({tables.recyclerTemplate, point.position, point.rotation});
    for (const SpawnPoint& point : FixedRecyclerPoints())
        orders.push_back({tables.recyclerTemplate, point.position, point.rotation});
    return orders;
}

std::vector<SpawnOrder> ServerStartPlan::Objects(const GameTables& tables, engine::Random& random) {
    std::vector<SpawnOrder> orders;
    for (const ObjectsToSpawn& entry : tables.objectsToSpawn) {
        // Drawn inside the loop, one per entry, so adding or moving an entry changes which draw
        // the later entries get.
        float yaw = random.Range(0.0f, 360.0f);
        orders.push_back({entry.objectToSpawn, entry.spawnPoint, engine::EulerDegrees(0, yaw, 0)});
    }
    return orders;
}

}  // namespace game
