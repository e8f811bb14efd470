#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/world/tables/NamedTemplate.hpp"
#include "game/world/tables/ObjectsToSpawn.hpp"
#include "game/world/tables/SpawnPoint.hpp"
#include "game/world/tables/TableSources.hpp"

namespace game {

// The authored content both roles load: the item and recipe tables and the scene tables of the
// game manager. Loaded once, checked, and read only afterwards; definitions refer to each other
// by pointer, so the tables are shared (never copied) and outlive every user.
class GameTables {
public:
    using Hash = std::array<std::uint8_t, 32>;

    // Loads items.json, recipes.json and game.json from `tablesDir`; throws TableError with
    // every fault of the first step that found any.
    static std::shared_ptr<const GameTables> Load(const std::filesystem::path& tablesDir);
    // The same from texts already read (tests build broken copies this way).
    static std::shared_ptr<const GameTables> Parse(const TableSources& sources);

    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    // Lookups by id: null for an id outside the table (ids from the network land here).
    const Inventory_Script* FindItem(int id) const;
    const CraftInventory_Script* FindRecipe(int id) const;
    const Inventory_Script* FindItemByName(std::string_view itemName) const;
    // The first entry of the table with that name, or null.
    const NamedTemplate* FindWoodBlock(std::string_view name) const;
    const NamedTemplate* FindBlueprintBlock(std::string_view name) const;  // same position
    const NamedTemplate* FindPlacementObject(std::string_view name) const;

    // SHA-256 of the canonical form of the three tables; equal on every role that loaded the
    // same content.
    const Hash& ContentHash() const { return contentHash; }
    std::string ContentHashHex() const;

    std::vector<std::unique_ptr<Inventory_Script>> allItems;
    std::vector<std::unique_ptr<CraftInventory_Script>> allCraftItems;
    std::vector<NamedTemplate> allWoodBlocks;
    std::vector<NamedTemplate> allBlueprintBlocks;  // allBlueprintBlocks[i] is the blueprint of
                                                    // allWoodBlocks[i]
    std::vector<NamedTemplate> placementObjects;
    std::vector<ObjectsToSpawn> objectsToSpawn;
    std::vector<SpawnPoint> recyclerSpawnPoints;
    std::string recyclerTemplate;
    std::vector<std::string> ForDestroyOnServer;  // names of client-only scene objects
    std::vector<std::string> forServerOnlyNewl;   // ForServerOnly.newl

private:
    GameTables() = default;

    Hash contentHash{};
};

}  // namespace game
