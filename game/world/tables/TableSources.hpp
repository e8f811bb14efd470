#pragma once

#include <string>

namespace game {

// The text of the three content tables, as read from data/tables.
struct TableSources {
    static constexpr const char* ItemsFile = "items.json";
    static constexpr const char* RecipesFile = "recipes.json";
    static constexpr const char* GameFile = "game.json";

    std::string items;
    std::string recipes;
    std::string game;
};

}  // namespace game
