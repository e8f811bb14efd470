#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameTables;

// Reads the recipe table; the item table must be loaded first (recipes name items).
class RecipeTableReader {
public:
    static void Load(const nlohmann::json& table, GameTables& tables);
};

}  // namespace game
