#include "game/world/tables/TableCheck.hpp"

#include <set>
#include <string>
#include <string_view>

#include "game/items/ItemIds.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
const char* const kItems = TableSources::ItemsFile;
const char* const kRecipes = TableSources::RecipesFile;
const char* const kGame = TableSources::GameFile;
constexpr std::string_view kPreviewPrefix = "Preview_";

std::string Label(const Inventory_Script& item, std::size_t position) {
    return std::to_string(position) + " \"" + item.itemName + "\"";
}

[[noreturn]] void FailItem(const Inventory_Script& item, std::size_t position, const char* field,
                           const std::string& detail) {
    throw TableError(kItems, Label(item, position), field, detail);
}

void CheckItemValues(const Inventory_Script& d, std::size_t i) {
    if (d.id != static_cast<int>(i))
        FailItem(
            d, i, "id",
            "is " + std::to_string(d.id) + " but the entry sits at position " + std::to_string(i));
    if (d.itemName.empty()) FailItem(d, i, "itemName", "is empty");
    if (d.maximumAmount < 1) FailItem(d, i, "maximumAmount", "must be at least 1");
    if (d.startDurability == 0 || d.startDurability < -1)
        FailItem(d, i, "startDurability", "must be -1 (none) or above 0");
    if (d.capacity < 0) FailItem(d, i, "capacity", "must not be negative");
    if (d.damage < 0) FailItem(d, i, "damage", "must not be negative");
    if (d.range < 0) FailItem(d, i, "range", "must not be negative");
    if (d.rateOfFire < 0 || (d.longRangeWeapon && d.rateOfFire == 0))
        FailItem(d, i, "rateOfFire", "must be above 0 for a ranged weapon and never negative");
    if (d.researchCost < 0) FailItem(d, i, "researchCost", "must not be negative");
    if (d.Projectile < 0 || d.Projectile > 100)
        FailItem(d, i, "Projectile", "must be a percentage from 0 to 100");
    const std::pair<const char*, float> columns[] = {
        {"damageToWoodenBuildings", d.damageToWoodenBuildings},
        {"damageToStoneBuildings", d.damageToStoneBuildings},
        {"damageToMetalBuildings", d.damageToMetalBuildings},
        {"damageToCabinet", d.damageToCabinet},
        {"damageToObjects", d.damageToObjects},
        {"damageToWoodenDoor", d.damageToWoodenDoor},
        {"damageToMetalDoor", d.damageToMetalDoor}};
    for (const auto& [field, value] : columns)
        if (value < 0) FailItem(d, i, field, "must not be negative");
}

void CheckItemReferences(const Inventory_Script& d, std::size_t i) {
    if (d.craft && d.craft->finalCraft != &d)
        FailItem(d, i, "craft",
                 "names recipe " + std::to_string(d.craft->id) + ", which makes another item");
    if (d.researchable && !d.craft && d.id != ItemIds::Scrap)
        FailItem(d, i, "researchable", "a researchable item needs a recipe to unlock");
    if (d.recyclable && !d.craft && d.specialYields.empty())
        FailItem(d, i, "recyclable", "a recyclable item needs a recipe or special yields");
    if (d.ammoResource == &d) FailItem(d, i, "ammoResource", "names the item itself");
    for (const auto& yield : d.specialYields) {
        if (yield._amount < 1) FailItem(d, i, "specialYields", "an amount must be at least 1");
        if (yield._chance < 0 || yield._chance > 1)
            FailItem(d, i, "specialYields", "a chance must be from 0 to 1");
    }
}

void CheckRequiredItems(const GameTables& tables) {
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
    for (const auto& f : fixed)
        if (!tables.FindItem(f.id))
            throw TableError(kItems, std::to_string(f.id), "",
                             std::string("is missing; the ") + f.what + " must sit here");

    auto requireName = [&](int id, std::string_view name) {
        const Inventory_Script& d = *tables.FindItem(id);
        if (d.itemName != name)
            FailItem(d, id, "itemName", "must be \"" + std::string(name) + "\"");
    };
    requireName(ItemIds::CodeLock, ItemIds::CodeLockName);
    requireName(ItemIds::SatchelCharge, ItemIds::SatchelChargeName);

    for (int id : {ItemIds::FurnaceFuel, ItemIds::MetalOre, ItemIds::SulfurOre}) {
        const Inventory_Script& d = *tables.FindItem(id);
        if (d.itemType != ItemType::Resource)
            FailItem(d, id, "itemType", "must be Resource (the furnace takes only resources)");
        if (!d.SmeltingResult) FailItem(d, id, "SmeltingResult", "is needed by the furnace");
    }
    const Inventory_Script& scrap = *tables.FindItem(ItemIds::Scrap);
    if (!scrap.researchable)
        FailItem(scrap, ItemIds::Scrap, "researchable", "scrap must go into the research table");
    const Inventory_Script& bandage = *tables.FindItem(ItemIds::Bandage);
    if (!bandage.isConsumeable)
        FailItem(bandage, ItemIds::Bandage, "isConsumeable", "must be true");

    for (std::string_view name : {ItemIds::WoodName, ItemIds::HomemadeGrenadeName})
        if (!tables.FindItemByName(name))
            throw TableError(kItems, "", "itemName",
                             "no item is named \"" + std::string(name) + "\"");
}

void CheckItems(const GameTables& tables) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < tables.allItems.size(); ++i) {
        const Inventory_Script& d = *tables.allItems[i];
        CheckItemValues(d, i);
        if (!names.insert(d.itemName).second)
            FailItem(d, i, "itemName", "is used by an earlier item");
        CheckItemReferences(d, i);
    }
    CheckRequiredItems(tables);
}

void CheckRecipes(const GameTables& tables) {
    for (std::size_t i = 0; i < tables.allCraftItems.size(); ++i) {
        const CraftInventory_Script& r = *tables.allCraftItems[i];
        auto fail = [&](const char* field, const std::string& detail) {
            throw TableError(kRecipes, std::to_string(i), field, detail);
        };
        if (r.id != static_cast<int>(i))
            fail("id", "is " + std::to_string(r.id) + " but the entry sits at position " +
                           std::to_string(i));
        if (r.finalCraft->craft != &r)
            fail("finalCraft",
                 "item \"" + r.finalCraft->itemName + "\" does not name this recipe as its craft");
        if (r.craftAmount < 1) fail("craftAmount", "must be at least 1");
        if (r.craftTime < 0) fail("craftTime", "must not be negative");
        if (r.workbenchLevel < 0) fail("workbenchLevel", "must not be negative");
        if (r.craftResources.empty()) fail("craftResources", "must list at least one ingredient");
        for (const auto& resource : r.craftResources)
            if (resource.craftObjectAmount < 1)
                fail("craftResources", "an amount must be at least 1");
    }
}

void CheckUniqueNames(const std::vector<NamedTemplate>& list, const char* field) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        if (list[i].name.empty()) throw TableError(kGame, entry, "name", "is empty");
        if (list[i].templateKey.empty()) throw TableError(kGame, entry, "template", "is empty");
        if (!names.insert(list[i].name).second)
            throw TableError(kGame, entry, "name", "is used by an earlier entry");
    }
}

void CheckScene(const GameTables& tables) {
    CheckUniqueNames(tables.allWoodBlocks, "allWoodBlocks");
    CheckUniqueNames(tables.allBlueprintBlocks, "allBlueprintBlocks");
    CheckUniqueNames(tables.placementObjects, "placementObjects");
    if (tables.allBlueprintBlocks.size() != tables.allWoodBlocks.size())
        throw TableError(kGame, "", "allBlueprintBlocks",
                         "has " + std::to_string(tables.allBlueprintBlocks.size()) +
                             " entries but allWoodBlocks has " +
                             std::to_string(tables.allWoodBlocks.size()));
    for (std::size_t i = 0; i < tables.allWoodBlocks.size(); ++i)
        if (tables.allBlueprintBlocks[i].name != tables.allWoodBlocks[i].name)
            throw TableError(
                kGame, "allBlueprintBlocks[" + std::to_string(i) + "]", "name",
                "must be \"" + tables.allWoodBlocks[i].name + "\", the block at the same position");
    for (std::size_t i = 0; i < tables.objectsToSpawn.size(); ++i)
        if (tables.objectsToSpawn[i].objectToSpawn.empty())
            throw TableError(kGame, "objectsToSpawn[" + std::to_string(i) + "]", "objectToSpawn",
                             "is empty");
    if (tables.recyclerTemplate.empty())
        throw TableError(kGame, "", "recyclerTemplate", "is empty");
}

// A deployable's preview shares its object name with its placementObjects entry, and a build
// panel item's preview with its allWoodBlocks entry: "Preview_<name>".
void CheckPreviews(const GameTables& tables) {
    for (std::size_t i = 0; i < tables.allItems.size(); ++i) {
        const Inventory_Script& d = *tables.allItems[i];
        std::string_view usage = d.itemTemplateForUsage;
        if (!usage.starts_with(kPreviewPrefix)) {
            if (d.isPlacementable)
                FailItem(d, i, "itemTemplateForUsage", "a placeable item needs a preview");
            continue;
        }
        std::string_view name = usage.substr(kPreviewPrefix.size());
        if (d.isPlacementable && !tables.FindPlacementObject(name))
            FailItem(d, i, "itemTemplateForUsage",
                     "names no placementObjects entry \"" + std::string(name) + "\"");
        if (!d.isPlacementable && !tables.FindWoodBlock(name))
            FailItem(d, i, "itemTemplateForUsage",
                     "names no allWoodBlocks entry \"" + std::string(name) + "\"");
    }
}
}  // namespace

void TableCheck::Run(const GameTables& tables) {
    CheckItems(tables);
    CheckRecipes(tables);
    CheckScene(tables);
    CheckPreviews(tables);
}

}  // namespace game
