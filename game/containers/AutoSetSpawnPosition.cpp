/*
 * Rebuilds a list of spawn entries from the loot boxes found in the world, matching box names to
 * templates by position in BoxNames.
 */
#include "game/containers/AutoSetSpawnPosition.hpp"

#include <iterator>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/containers/BoxBreaker.hpp"

namespace game {

void AutoSetSpawnPosition::Configure(const engine::FieldReader& fields) {
    fields.Read("templates", templates);
}

void AutoSetSpawnPosition::OnEnable() {
    // Enabling again starts over, so boxes aren't listed twice.
    objectsToSpawn.clear();
    for (const BoxBreaker* box : GetWorld().FindObjectsOfType<BoxBreaker>(true)) {
        ObjectsToSpawn& entry = objectsToSpawn.emplace_back();
        // The index picks the template: "Supply Chest" is kind 2 and takes templates[2], or stays
        // unfilled if fewer than three are configured.
        for (std::size_t kind = 0; kind < std::size(BoxNames); ++kind) {
            // A box of another name keeps its entry unfilled.
            if (box->name != BoxNames[kind] || kind >= templates.size()) continue;
            entry.objectToSpawn = templates[kind];
            entry.spawnPoint = box->GetTransform().Position();
            entry.stillSpawning = false;
        }
    }
}

}  // namespace game
