#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ReadFileText.hpp"
#include "game/world/tables/TableSources.hpp"

namespace game::test {

inline std::string TablesDir() {
    return std::string(FH_SOURCE_DIR) + "/data/tables";
}

inline std::string ReadTable(const char* file) {
    return engine::ReadFileText(TablesDir() + "/" + file).value_or("");
}

inline TableSources RealSources() {
    return {ReadTable(TableSources::ItemsFile), ReadTable(TableSources::RecipesFile),
            ReadTable(TableSources::GameFile)};
}

// The three tables as JSON, for copies with one thing changed.
struct TableJson {
    nlohmann::json items, recipes, game;

    static TableJson Real() {
        TableSources s = RealSources();
        return {nlohmann::json::parse(s.items), nlohmann::json::parse(s.recipes),
                nlohmann::json::parse(s.game)};
    }
    TableSources Sources() const { return {items.dump(), recipes.dump(), game.dump()}; }

    // Renames an item and every reference to it, so that only the name itself is at fault.
    void RenameItem(const std::string& from, const std::string& to) {
        auto rename = [&](nlohmann::json& value) {
            if (value == from) value = to;
        };
        for (auto& item : items) {
            rename(item["itemName"]);
            rename(item["ammoResource"]);
            rename(item["SmeltingResult"]);
            for (auto& yield : item["specialYields"]) rename(yield["_item"]);
        }
        for (auto& recipe : recipes) {
            rename(recipe["finalCraft"]);
            for (auto& resource : recipe["craftResources"]) rename(resource["craftObject"]);
        }
    }
};

}  // namespace game::test
