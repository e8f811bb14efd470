#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameTables;

// Reads the game manager's scene tables: block and deployable templates, start spawns,
// recycler points and the client-only objects the server removes.
class SceneTableReader {
public:
    static void Load(const nlohmann::json& table, GameTables& tables);
};

}  // namespace game
