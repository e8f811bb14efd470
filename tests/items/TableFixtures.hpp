#pragma once

#include <cstddef>
#include <stdexcept>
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

    // The item entry named `name`, so that cases do not depend on where content sits.
    nlohmann::json& Item(const std::string& name) {
        for (auto& item : items)
            if (item.value("itemName", "") == name) return item;
        throw std::out_of_range("no item named " + name);
    }
    // How the table check names the last entry named `name` (a duplicate is the later one): its
    // position and its name.
    std::string EntryOf(const std::string& name) const {
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i].value("itemName", "") == name)
                return std::to_string(i) + " \"" + name + "\"";
        return "no item named " + name;
    }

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
