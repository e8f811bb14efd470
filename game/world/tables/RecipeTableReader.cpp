/*
 * Builds the recipe definitions from JSON and links each to the items it makes and consumes. Item
 * names are resolved on the spot, so the item definitions must already be in the tables. The link
 * back from an item to its recipe is set later, in ItemTableReader::Finalize. Faults are gathered
 * across recipes and thrown together after the loop.
 */
#include "game/world/tables/RecipeTableReader.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableEntry.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
const char* const kFile = TableSources::RecipesFile;

// Reads the field and looks the item up in one go. The pointer refers to a definition owned by
// `tables.allItems`, and the recipe does not own it.
const Inventory_Script* ResolveItem(TableEntry& entry, const char* field,
                                    const GameTables& tables) {
    std::string itemName = entry.String(field);
    const Inventory_Script* found = tables.FindItemByName(itemName);
    if (!found) entry.Fail(field, "names no item \"" + itemName + "\"");
    return found;
}
}  // namespace

void RecipeTableReader::Load(const nlohmann::json& recipes, GameTables& tables) {
    if (!recipes.is_array()) throw TableError(kFile, "", "", "must be a list of recipes");
    std::vector<TableError::Fault> faults;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // A fault ends this recipe only; the loop goes on so that one run reports the faults of
        // the others too.
        try {
            TableEntry entry(kFile, std::to_string(i), recipes[i]);
            auto recipe = std::make_unique<CraftInventory_Script>();
            auto type = ParseCraftType(entry.String("craftType"));
            // Fail must not return here, because the next line dereferences `type`.
            if (!type) entry.Fail("craftType", "is not a known value");
            recipe->craftType = *type;
            // The id is taken as written. TableCheck later compares it with the position in the
            // list, and also checks the amounts and the time.
            recipe->id = entry.Int("id");
            recipe->finalCraft = ResolveItem(entry, "finalCraft", tables);
            recipe->craftAmount = entry.Int("craftAmount");
            recipe->craftTime = entry.Int("craftTime");
            recipe->workbenchLevel = entry.Int("workbenchLevel");
            recipe->KnownByDefault = entry.Bool("KnownByDefault");
            const auto& resources = entry.Array("craftResources");
            for (std::size_t r = 0; r < resources.size(); ++r) {
                // Ingredients are read through entries of their own; the third of recipe 5 is
                // reported with "craftResources[2]" after the recipe's label.
                TableEntry ingredient(kFile,
                                      entry.Label() + " craftResources[" + std::to_string(r) + "]",
                                      resources[r]);
                CraftResource resource;
                resource.craftObject = ResolveItem(ingredient, "craftObject", tables);
                resource.craftObjectAmount = ingredient.Int("craftObjectAmount");
                ingredient.Finish();
                recipe->craftResources.push_back(resource);
            }
            entry.Finish();
            // Stored last, so a recipe with a broken ingredient is dropped whole rather than kept
            // with a shorter ingredient list.
            tables.allCraftItems.push_back(std::move(recipe));
        } catch (const TableError& error) {
            faults.insert(faults.end(), error.Faults().begin(), error.Faults().end());
        }
    }
    if (!faults.empty()) throw TableError(std::move(faults));
}

}  // namespace game
