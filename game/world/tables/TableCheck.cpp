/*
 * Checks the finished tables against the rules that their users depend on and changes nothing in
 * them. The check functions share one fault list and append to it instead of throwing, so Run can
 * report everything in a single TableError. They follow the item and recipe pointers, so the
 * tables must be fully read and their references resolved first. Some rules span tables: items and
 * recipes must point at each other, and previews must match template names.
 */
#include "game/world/tables/TableCheck.hpp"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/items/ItemIds.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
const char* const kItems = TableSources::ItemsFile;
const char* const kRecipes = TableSources::RecipesFile;
const char* const kGame = TableSources::GameFile;
constexpr std::string_view kPreviewPrefix = "Preview_";

// Has the same form as the labels of ItemTableReader, so an item is named alike whether reading or
// checking finds the fault.
std::string Label(const Inventory_Script& item, std::size_t position) {
    return std::to_string(position) + " \"" + item.itemName + "\"";
}

using Faults = std::vector<TableError::Fault>;

void FailItem(Faults& faults, const Inventory_Script& item, std::size_t position, const char* field,
              const std::string& detail) {
    faults.push_back({kItems, Label(item, position), field, detail});
}

// Checks that need nothing but the item itself. Each rule is tested on its own, so one item can
// add several faults.
void CheckItemValues(Faults& faults, const Inventory_Script& d, std::size_t i) {
    // Ids double as positions. An item with id 5 in the fifth place, position 4, is reported, and
    // so is every item after a gap or an inserted entry.
    if (d.id != static_cast<int>(i))
        FailItem(
            faults, d, i, "id",
            "is " + std::to_string(d.id) + " but the entry sits at position " + std::to_string(i));
    if (d.itemName.empty()) FailItem(faults, d, i, "itemName", "is empty");
    if (d.maximumAmount < 1) FailItem(faults, d, i, "maximumAmount", "must be at least 1");
    // -1 means no durability, so -1 and 1 pass while 0 and -2 are refused.
    if (d.startDurability == 0 || d.startDurability < -1)
        FailItem(faults, d, i, "startDurability", "must be -1 (none) or above 0");
    if (d.capacity < 0) FailItem(faults, d, i, "capacity", "must not be negative");
    if (d.damage < 0) FailItem(faults, d, i, "damage", "must not be negative");
    if (d.range < 0) FailItem(faults, d, i, "range", "must not be negative");
    // A rate of 0 is accepted for an item that is not a ranged weapon.
    if (d.rateOfFire < 0 || (d.longRangeWeapon && d.rateOfFire == 0))
        FailItem(faults, d, i, "rateOfFire",
                 "must be above 0 for a ranged weapon and never negative");
    if (d.researchCost < 0) FailItem(faults, d, i, "researchCost", "must not be negative");
    if (d.Projectile < 0 || d.Projectile > 100)
        FailItem(faults, d, i, "Projectile", "must be a percentage from 0 to 100");
    // Pairs each damage value with its field name, so one loop can check them all and still name
    // the right column.
    const std::pair<const char*, float> columns[] = {
        {"damageToWoodenBuildings", d.damageToWoodenBuildings},
        {"damageToStoneBuildings", d.damageToStoneBuildings},
        {"damageToMetalBuildings", d.damageToMetalBuildings},
        {"damageToCabinet", d.damageToCabinet},
        {"damageToObjects", d.damageToObjects},
        {"damageToWoodenDoor", d.damageToWoodenDoor},
        {"damageToMetalDoor", d.damageToMetalDoor}};
    for (const auto& [field, value] : columns)
        if (value < 0) FailItem(faults, d, i, field, "must not be negative");
}

// Checks the links set by Finalize. Null pointers are legal here and simply mean that the item has
// no such link.
void CheckItemReferences(Faults& faults, const Inventory_Script& d, std::size_t i) {
    // Compares addresses, so the recipe must make this very definition. CheckRecipes tests the
    // other direction.
    if (d.craft && d.craft->finalCraft != &d)
        FailItem(faults, d, i, "craft",
                 "names recipe " + std::to_string(d.craft->id) + ", which makes another item");
    // Scrap is exempt because CheckRequiredItems demands that it be researchable, whether or not
    // it has a recipe.
    if (d.researchable && !d.craft && d.id != ItemIds::Scrap)
        FailItem(faults, d, i, "researchable", "a researchable item needs a recipe to unlock");
    if (d.recyclable && !d.craft && d.specialYields.empty())
        FailItem(faults, d, i, "recyclable", "a recyclable item needs a recipe or special yields");
    if (d.ammoResource == &d) FailItem(faults, d, i, "ammoResource", "names the item itself");
    for (const auto& yield : d.specialYields) {
        if (yield._amount < 1)
            FailItem(faults, d, i, "specialYields", "an amount must be at least 1");
        // A chance is a fraction, unlike the percentage in Projectile: 0.25 passes, 25 is refused.
        if (yield._chance < 0 || yield._chance > 1)
            FailItem(faults, d, i, "specialYields", "a chance must be from 0 to 1");
    }
}

// Makes sure that the items the code refers to by fixed id or name exist and have the values it
// needs. Presence is checked first, since the later checks dereference the lookups.
void CheckRequiredItems(Faults& faults, const GameTables& tables) {
    struct Fixed {
        int id;
        const char* what;
    };
    const Fixed fixed[] = {{ItemIds::Stones, "stones"},
                           {ItemIds::FurnaceFuel, "furnace fuel"},
                           {ItemIds::CodeLock, "code lock"},
                           {ItemIds::MetalOre, "smeltable ore"},
                           {ItemIds::SulfurOre, "smeltable ore"},
                           {ItemIds::Scrap, "scrap"},
                           {ItemIds::MetalFragments, "metal fragments"},
                           {ItemIds::Bandage, "bandage"},
                           {ItemIds::SatchelCharge, "satchel charge"}};
    // Tracks the fixed ids only. A missing name below is reported but does not stop the value
    // checks, which look items up by id.
    bool complete = true;
    for (const auto& f : fixed)
        if (!tables.FindItem(f.id)) {
            faults.push_back({kItems, std::to_string(f.id), "",
                              std::string("is missing; the ") + f.what + " must sit here"});
            complete = false;
        }
    // These two are required by name, so they may sit at any position.
    for (std::string_view name : {ItemIds::WoodName, ItemIds::HomemadeGrenadeName})
        if (!tables.FindItemByName(name))
            faults.push_back(
                {kItems, "", "itemName", "no item is named \"" + std::string(name) + "\""});
    // The checks of the fixed entries' values need all of them.
    if (!complete) return;

    // Ties a fixed id to its expected name, so swapping two entries cannot put another item in
    // that place unnoticed. The id is also passed as the position, which is the same number
    // wherever the id check holds.
    auto requireName = [&](int id, std::string_view name) {
        const Inventory_Script& d = *tables.FindItem(id);
        if (d.itemName != name)
            FailItem(faults, d, id, "itemName", "must be \"" + std::string(name) + "\"");
    };
    requireName(ItemIds::CodeLock, ItemIds::CodeLockName);
    requireName(ItemIds::SatchelCharge, ItemIds::SatchelChargeName);

    // The fuel is held to the same rules as the ores: it too must be a Resource and have a
    // smelting result.
    for (int id : {ItemIds::FurnaceFuel, ItemIds::MetalOre, ItemIds::SulfurOre}) {
        const Inventory_Script& d = *tables.FindItem(id);
        if (d.itemType != ItemType::Resource)
            FailItem(faults, d, id, "itemType",
                     "must be Resource (the furnace takes only resources)");
        if (!d.SmeltingResult)
            FailItem(faults, d, id, "SmeltingResult", "is needed by the furnace");
    }
    const Inventory_Script& scrap = *tables.FindItem(ItemIds::Scrap);
    if (!scrap.researchable)
        FailItem(faults, scrap, ItemIds::Scrap, "researchable",
                 "scrap must go into the research table");
    const Inventory_Script& bandage = *tables.FindItem(ItemIds::Bandage);
    if (!bandage.isConsumeable)
        FailItem(faults, bandage, ItemIds::Bandage, "isConsumeable", "must be true");
}

// Goes through the items one by one, then checks the required ones, which need the whole table.
void CheckItems(Faults& faults, const GameTables& tables) {
    // The views point into the item names, which stay unchanged while the checks run.
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < tables.allItems.size(); ++i) {
        const Inventory_Script& d = *tables.allItems[i];
        CheckItemValues(faults, d, i);
        // insert reports false for a name already in the set, so the first holder passes and each
        // later one is reported.
        if (!names.insert(d.itemName).second)
            FailItem(faults, d, i, "itemName", "is used by an earlier item");
        CheckItemReferences(faults, d, i);
    }
    CheckRequiredItems(faults, tables);
}

// Recipes are labelled by position, not by their id, because the id may itself be the fault.
void CheckRecipes(Faults& faults, const GameTables& tables) {
    for (std::size_t i = 0; i < tables.allCraftItems.size(); ++i) {
        const CraftInventory_Script& r = *tables.allCraftItems[i];
        auto fail = [&](const char* field, const std::string& detail) {
            faults.push_back({kRecipes, std::to_string(i), field, detail});
        };
        if (r.id != static_cast<int>(i))
            fail("id", "is " + std::to_string(r.id) + " but the entry sits at position " +
                           std::to_string(i));
        // Allows one recipe per item. If recipes 3 and 8 both make the same item, its craft can
        // point to only one of them, and the other is reported. finalCraft is dereferenced without
        // a null test because the reader rejects a recipe whose product is unknown.
        if (r.finalCraft->craft != &r)
            fail("finalCraft",
                 "item \"" + r.finalCraft->itemName + "\" does not name this recipe as its craft");
        if (r.craftAmount < 1) fail("craftAmount", "must be at least 1");
        if (r.craftTime < 0) fail("craftTime", "must not be negative");
        if (r.workbenchLevel < 0) fail("workbenchLevel", "must not be negative");
        if (r.craftResources.empty()) fail("craftResources", "must list at least one ingredient");
        for (const auto& resource : r.craftResources)
            if (resource.craftObjectAmount < 1) {
                fail("craftResources", "an amount must be at least 1");
                // One fault per recipe is enough, as the message does not say which ingredient is
                // wrong.
                break;
            }
    }
}

// Lookups by name return the first match, so a later entry with the same name could never be
// found. The set is local to the call: a block and its blueprint may share a name, and CheckScene
// requires it.
void CheckUniqueNames(Faults& faults, const std::vector<NamedTemplate>& list, const char* field) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        if (list[i].name.empty()) faults.push_back({kGame, entry, "name", "is empty"});
        if (list[i].templateKey.empty()) faults.push_back({kGame, entry, "template", "is empty"});
        // Empty names stay out of the set, so two nameless entries are reported as empty but not
        // as duplicates as well.
        if (!list[i].name.empty() && !names.insert(list[i].name).second)
            faults.push_back({kGame, entry, "name", "is used by an earlier entry"});
    }
}

// Checks each list by itself first, then the pairing of blocks and blueprints by position. With 4
// blocks and 3 blueprints only the size fault is added, with no name faults for the pairs.
void CheckScene(Faults& faults, const GameTables& tables) {
    CheckUniqueNames(faults, tables.allWoodBlocks, "allWoodBlocks");
    CheckUniqueNames(faults, tables.allBlueprintBlocks, "allBlueprintBlocks");
    CheckUniqueNames(faults, tables.placementObjects, "placementObjects");
    // Pairs are compared only when the lists line up; otherwise every later pair would differ.
    if (tables.allBlueprintBlocks.size() != tables.allWoodBlocks.size())
        faults.push_back({kGame, "", "allBlueprintBlocks",
                          "has " + std::to_string(tables.allBlueprintBlocks.size()) +
                              " entries but allWoodBlocks has " +
                              std::to_string(tables.allWoodBlocks.size())});
    else
        for (std::size_t i = 0; i < tables.allWoodBlocks.size(); ++i)
            if (tables.allBlueprintBlocks[i].name != tables.allWoodBlocks[i].name)
                faults.push_back({kGame, "allBlueprintBlocks[" + std::to_string(i) + "]", "name",
                                  "must be \"" + tables.allWoodBlocks[i].name +
                                      "\", the block at the same position"});
    for (std::size_t i = 0; i < tables.objectsToSpawn.size(); ++i)
        if (tables.objectsToSpawn[i].objectToSpawn.empty())
            faults.push_back(
                {kGame, "objectsToSpawn[" + std::to_string(i) + "]", "objectToSpawn", "is empty"});
    if (tables.recyclerTemplate.empty())
        faults.push_back({kGame, "", "recyclerTemplate", "is empty"});
}

// A deployable's preview shares its object name with its placementObjects entry, and a build
// panel item's preview with its allWoodBlocks entry: "Preview_<name>".
void CheckPreviews(Faults& faults, const GameTables& tables) {
    for (std::size_t i = 0; i < tables.allItems.size(); ++i) {
        const Inventory_Script& d = *tables.allItems[i];
        std::string_view usage = d.itemTemplateForUsage;
        // Without the prefix there is no preview to match. That is fine for an ordinary item and a
        // fault only for a placeable one.
        if (!usage.starts_with(kPreviewPrefix)) {
            if (d.isPlacementable)
                FailItem(faults, d, i, "itemTemplateForUsage", "a placeable item needs a preview");
            continue;
        }
        // "Preview_Wall" leaves "Wall". isPlacementable then decides which list must hold that
        // name: placementObjects if true, allWoodBlocks if false.
        std::string_view name = usage.substr(kPreviewPrefix.size());
        if (d.isPlacementable && !tables.FindPlacementObject(name))
            FailItem(faults, d, i, "itemTemplateForUsage",
                     "names no placementObjects entry \"" + std::string(name) + "\"");
        if (!d.isPlacementable && !tables.FindWoodBlock(name))
            FailItem(faults, d, i, "itemTemplateForUsage",
                     "names no allWoodBlocks entry \"" + std::string(name) + "\"");
    }
}
}  // namespace

// Returns normally only if no check added a fault. The faults keep the order of the calls, so
// those of CheckItems come first and those of CheckPreviews last.
void TableCheck::Run(const GameTables& tables) {
    Faults faults;
    CheckItems(faults, tables);
    CheckRecipes(faults, tables);
    CheckScene(faults, tables);
    CheckPreviews(faults, tables);
    if (!faults.empty()) throw TableError(std::move(faults));
}

}  // namespace game
