#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class GameTables;

// Reads the item table in two steps: Load makes every definition with its own values; Finalize
// (once the recipes are in) resolves the references to other items (by name) and to recipes (by
// id). The JSON passed to Load must outlive Finalize.
class ItemTableReader {
public:
    void Load(const nlohmann::json& table, GameTables& tables);
    void Finalize(GameTables& tables) const;

    // "7 \"Wooden Bow\"": how the item at `index` is named in errors.
    static std::string Label(const nlohmann::json& table, std::size_t index);

private:
    const nlohmann::json* table = nullptr;
};

}  // namespace game
