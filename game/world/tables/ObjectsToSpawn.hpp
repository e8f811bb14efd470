#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace game {

// An object the server spawns at start: its template's asset key and its point.
struct ObjectsToSpawn {
    std::string objectToSpawn;
    engine::Vec3 spawnPoint{0};
    bool stillSpawning = false;  // true while a respawn of the entry is pending
};

}  // namespace game
