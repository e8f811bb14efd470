/*
 * Builds the game's read-only tables from three JSON texts and answers lookups in them. Load reads
 * the files and hands their text to Parse, which parses, fills, checks and hashes them in that
 * order and returns a shared const object only if no step threw. Ids are positions in the item and
 * recipe lists, while names are found by a scan from the front. The pointers that lookups return
 * belong to the tables and last no longer than they do.
 */
#include "game/world/tables/GameTables.hpp"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ReadFileText.hpp"
#include "game/world/tables/ItemTableReader.hpp"
#include "game/world/tables/RecipeTableReader.hpp"
#include "game/world/tables/SceneTableReader.hpp"
#include "game/world/tables/TableCheck.hpp"
#include "game/world/tables/TableDigest.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
nlohmann::json ParseFile(const char* file, const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turns the parser's error into a TableError that names the file, so that Parse can
        // collect it with the others.
        throw TableError(file, "", "", std::string("is not valid JSON: ") + e.what());
    }
}

std::string ReadFile(const std::filesystem::path& dir, const char* file) {
    std::optional<std::string> text = engine::ReadFileText(dir / file);
    if (!text) throw TableError(file, "", "", "cannot be read from " + dir.string());
    return std::move(*text);
}

template <class List>
auto FindByName(const List& list, std::string_view name) -> decltype(&list.front()) {
    for (const auto& entry : list)
        if (entry.name == name) return &entry;
    // Null means no such name; with duplicates the first entry wins.
    return nullptr;
}
}  // namespace

std::shared_ptr<const GameTables> GameTables::Load(const std::filesystem::path& tablesDir) {
    TableSources sources;
    // An unreadable file throws here at once, so unlike faults in the content, missing files are
    // reported one at a time.
    sources.items = ReadFile(tablesDir, TableSources::ItemsFile);
    sources.recipes = ReadFile(tablesDir, TableSources::RecipesFile);
    sources.game = ReadFile(tablesDir, TableSources::GameFile);
    return Parse(sources);
}

std::shared_ptr<const GameTables> GameTables::Parse(const TableSources& sources) {
    // Each step reports every fault it finds; a step runs only on what the ones before read
    // whole, so that one fault does not show again as faults of what depends on it.
    std::vector<TableError::Fault> faults;
    // Runs one step and keeps its faults instead of letting them out, so the steps beside it still
    // run. Broken items and broken recipes are thus reported together by the next stopOnFaults.
    // Exceptions of other types pass through.
    auto collect = [&faults](const auto& step) {
        try {
            step();
        } catch (const TableError& error) {
            faults.insert(faults.end(), error.Faults().begin(), error.Faults().end());
        }
    };
    auto stopOnFaults = [&faults] {
        if (!faults.empty()) throw TableError(std::move(faults));
    };
    nlohmann::json items, recipes, game;
    collect([&] { items = ParseFile(TableSources::ItemsFile, sources.items); });
    collect([&] { recipes = ParseFile(TableSources::RecipesFile, sources.recipes); });
    collect([&] { game = ParseFile(TableSources::GameFile, sources.game); });
    stopOnFaults();

    std::shared_ptr<GameTables> tables(new GameTables());
    // One reader lives through both item steps: Load runs before the recipes are read and Finalize
    // after them.
    ItemTableReader itemReader;
    collect([&] { itemReader.Load(items, *tables); });
    collect([&] { SceneTableReader::Load(game, *tables); });
    stopOnFaults();
    // From here each step relies on the one before, so a TableError leaves Parse directly instead
    // of being collected.
    RecipeTableReader::Load(recipes, *tables);
    itemReader.Finalize(*tables);
    TableCheck::Run(*tables);

    // The hash is taken over the parsed values, not the file text, so a change of whitespace alone
    // leaves it the same.
    TableDigest digest;
    digest.Add(TableSources::ItemsFile, items);
    digest.Add(TableSources::RecipesFile, recipes);
    digest.Add(TableSources::GameFile, game);
    tables->contentHash = digest.Finish();
    return tables;
}

const Inventory_Script* GameTables::FindItem(int id) const {
    // The sign is tested first, because a negative id cast to size_t would turn into a huge
    // number.
    if (id < 0 || static_cast<std::size_t>(id) >= allItems.size()) return nullptr;
    return allItems[static_cast<std::size_t>(id)].get();
}

const CraftInventory_Script* GameTables::FindRecipe(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= allCraftItems.size()) return nullptr;
    return allCraftItems[static_cast<std::size_t>(id)].get();
}

const Inventory_Script* GameTables::FindItemByName(std::string_view itemName) const {
    for (const auto& item : allItems)
        if (item->itemName == itemName) return item.get();
    return nullptr;
}

const NamedTemplate* GameTables::FindWoodBlock(std::string_view name) const {
    return FindByName(allWoodBlocks, name);
}

const NamedTemplate* GameTables::FindBlueprintBlock(std::string_view name) const {
    const NamedTemplate* block = FindWoodBlock(name);
    if (!block) return nullptr;
    // The two block lists run in parallel: the block's offset in allWoodBlocks is its blueprint's
    // index, so the third wood block gives allBlueprintBlocks[2]. The blueprint list must be at
    // least as long as the wood list.
    return &allBlueprintBlocks[static_cast<std::size_t>(block - allWoodBlocks.data())];
}

const NamedTemplate* GameTables::FindPlacementObject(std::string_view name) const {
    return FindByName(placementObjects, name);
}

std::string GameTables::ContentHashHex() const {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t byte : contentHash) {
        // High half first, so a byte of 63 is written as 3f and every byte gives two digits,
        // leading zeros included.
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

}  // namespace game
