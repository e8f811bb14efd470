#pragma once

#include <memory>

#include "game/world/tables/GameTables.hpp"

namespace game {

class NetworkSpawner;
class UpkeepRegistry;

// What a program hands the world scene before it loads: the content tables and, on the server,
// the way start objects reach the network. Per world (World::Statics).
struct WorldContent {
    std::shared_ptr<const GameTables> tables;
    NetworkSpawner* spawner = nullptr;
    UpkeepRegistry* upkeep = nullptr;
};

}  // namespace game
