// The real content in data/tables: it loads, and it holds what the game's systems rely on.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/items/ItemIds.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableError.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

// Loads the real tables once for the whole suite and checks them from several sides: ids, names,
// recipes, building blocks, map positions and the world templates of dropped items. The tests
// share the static `tables`, which is const, so none can alter it for the next. If loading fails
// the pointer stays null, and for that reason each test of the fixture begins by asserting it. The
// last test needs no tables and checks how craft type names are parsed.
class RealContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            tables = GameTables::Load(test::TablesDir());
        } catch (const TableError& e) {
            // Puts the loader's own message in the test output, so a content mistake can be found
            // by file, entry and field.
            FAIL() << e.what();
        }
    }
    // Lets go of the tables after the last test, rather than when static objects are destroyed at
    // exit.
    static void TearDownTestSuite() { tables.reset(); }

    static const Inventory_Script& Item(std::string_view name) {
        const Inventory_Script* item = tables->FindItemByName(name);
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }

    // Static because the suite-wide set-up runs without a fixture object, while GoogleTest makes a
    // new object for each test.
    static std::shared_ptr<const GameTables> tables;
};
std::shared_ptr<const GameTables> RealContent::tables;

TEST_F(RealContent, IdsArePositionsAndNamesAreUnique) {
    ASSERT_TRUE(tables);
    std::set<std::string> names;
    for (std::size_t i = 0; i < tables->allItems.size(); ++i) {
        EXPECT_EQ(tables->allItems[i]->id, static_cast<int>(i));
        // insert() reports false in `second` when the name is already there, so the later of two
        // equal names is the one that fails.
        EXPECT_TRUE(names.insert(tables->allItems[i]->itemName).second);
    }
    for (std::size_t i = 0; i < tables->allCraftItems.size(); ++i)
        EXPECT_EQ(tables->allCraftItems[i]->id, static_cast<int>(i));
}

// The code refers to these items by constant, the data by position. An item inserted ahead of Code
// Lock, which sits at 13, would move it to 14 and leave the constant on a different item.
TEST_F(RealContent, FixedIdsHoldTheItemsCodeNames) {
    ASSERT_TRUE(tables);
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {{ItemIds::Stones, "Stones"},
                          {ItemIds::FurnaceFuel, "Low Grade Fuel"},
                          {ItemIds::CodeLock, "Code Lock"},
                          {ItemIds::MetalOre, "Metal Ore"},
                          {ItemIds::SulfurOre, "Sulfur Ore"},
                          {ItemIds::Scrap, "Scrap"},
                          {ItemIds::MetalFragments, "Metal Fragments"},
                          {ItemIds::Bandage, "Bandage"},
                          {ItemIds::SatchelCharge, "Satchel Charge"}};
    for (const auto& c : cases) {
        const Inventory_Script* item = tables->FindItem(c.id);
        // Has to be fatal, as the next line reads through the pointer.
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->itemName, c.name);
    }
    EXPECT_EQ(Item("Wood").itemType, ItemType::Resource);
    EXPECT_TRUE(Item("Homemade Grenade").isThrowable);
    EXPECT_TRUE(Item("Bandage").isConsumeable);

    // The furnace: fuel leaves a by-product, each ore smelts into something else.
    for (int id : {ItemIds::FurnaceFuel, ItemIds::MetalOre, ItemIds::SulfurOre}) {
        // Can be dereferenced at once: the three ids are among the cases above, which ended the
        // test if one was not found.
        const Inventory_Script& item = *tables->FindItem(id);
        EXPECT_EQ(item.itemType, ItemType::Resource);
        ASSERT_NE(item.SmeltingResult, nullptr);
        EXPECT_NE(item.SmeltingResult, &item);
    }
    // Metal ore is tied to one exact result; for fuel and sulfur ore it is enough that the result
    // is another item.
    EXPECT_EQ(tables->FindItem(ItemIds::MetalOre)->SmeltingResult,
              tables->FindItem(ItemIds::MetalFragments));
}

TEST_F(RealContent, EveryRequiredKindOfItemExists) {
    ASSERT_TRUE(tables);
    int shotguns = 0;
    std::set<ClothType> armour;
    bool deployables[5] = {};  // box, cabinet, furnace, door, ladder by preview name
    for (const auto& item : tables->allItems) {
        // Matches the marker anywhere in the name, so ammunition or a second weapon containing it
        // would raise the count above the one allowed below.
        if (item->itemName.find(ItemIds::ShotgunMarker) != std::string::npos) ++shotguns;
        // Clothing without projectile protection does not count: a slot is covered only by an item
        // whose value is above 0.
        if (item->clothType != ClothType::None && item->Projectile > 0)
            armour.insert(item->clothType);
        // Same order as the flags in `deployables`, since one index serves both arrays. A new
        // preview needs both sizes and the loop bound raised.
        const char* previews[] = {"Preview_WoodenBox", "Preview_Cabinet", "Preview_Furnace",
                                  "Preview_WoodenDoor", "Preview_WoodenLadder"};
        for (int i = 0; i < 5; ++i)
            if (item->isPlacementable && item->itemTemplateForUsage == previews[i])
                deployables[i] = true;
    }
    EXPECT_EQ(shotguns, 1);
    for (ClothType slot :
         {ClothType::Head, ClothType::BodyArmor, ClothType::LegArmor, ClothType::Feet})
        EXPECT_TRUE(armour.contains(slot)) << ClothTypeName(slot);
    for (bool found : deployables) EXPECT_TRUE(found);

    // Ranged weapons with their ammunition in the table; guns load a magazine, the bow does not.
    for (const char* name : {"Wooden Bow", "Revolver", "Custom SMG", "Double Barrel Shotgun"}) {
        const Inventory_Script& weapon = Item(name);
        EXPECT_TRUE(weapon.longRangeWeapon) << name;
        ASSERT_NE(weapon.ammoResource, nullptr) << name;
        EXPECT_GT(weapon.rateOfFire, 0) << name;
    }
    // The line is drawn at 2: a capacity of 0 or 1 counts as having no magazine.
    EXPECT_LT(Item("Wooden Bow").capacity, 2);
    EXPECT_GE(Item("Revolver").capacity, 2);
}

TEST_F(RealContent, RecipesAndItemsPointAtEachOther) {
    ASSERT_TRUE(tables);
    for (const auto& recipe : tables->allCraftItems) {
        ASSERT_NE(recipe->finalCraft, nullptr);
        // Comparing pointers also rules out two recipes for the same item, because its `craft` can
        // point back at only one of them.
        EXPECT_EQ(recipe->finalCraft->craft, recipe.get()) << recipe->id;
        EXPECT_FALSE(recipe->craftResources.empty()) << recipe->id;
        // Anything not known by default can be learnt at the research table.
        if (!recipe->KnownByDefault) {
            EXPECT_TRUE(recipe->finalCraft->researchable) << recipe->finalCraft->itemName;
            EXPECT_GT(recipe->finalCraft->researchCost, 0) << recipe->finalCraft->itemName;
        }
    }
    for (const auto& item : tables->allItems) {
        // Scrap is let off because it may go into the research table without having a recipe of
        // its own; that it is researchable is checked after the loop.
        if (item->researchable && item->id != ItemIds::Scrap) {
            EXPECT_NE(item->craft, nullptr) << item->itemName;
        }
    }
    EXPECT_TRUE(tables->FindItem(ItemIds::Scrap)->researchable);
    // The basics of a fresh player.
    for (const char* name : {"Rock", "Stone Hatchet", "Stone Pickaxe", "Building Plan", "Hammer",
                             "Cabinet", "Sleeping Bag", "Bandage"})
        EXPECT_TRUE(Item(name).craft && Item(name).craft->KnownByDefault) << name;
}

TEST_F(RealContent, BlocksAndBlueprintsPairAndPreviewsResolve) {
    ASSERT_TRUE(tables);
    // Fatal because the loop uses one index for both lists and would run past the end of a shorter
    // blueprint list.
    ASSERT_EQ(tables->allWoodBlocks.size(), tables->allBlueprintBlocks.size());
    for (std::size_t i = 0; i < tables->allWoodBlocks.size(); ++i) {
        EXPECT_EQ(tables->allWoodBlocks[i].name, tables->allBlueprintBlocks[i].name);
        // A block and its blueprint share a name but must not share a template.
        EXPECT_NE(tables->allWoodBlocks[i].templateKey, tables->allBlueprintBlocks[i].templateKey);
        // Expects the very entry at this index, so a repeated name fails too: the lookup can
        // return only one of the two.
        EXPECT_EQ(tables->FindBlueprintBlock(tables->allWoodBlocks[i].name),
                  &tables->allBlueprintBlocks[i]);
    }
    // The placement cost rule reads the block names: half walls and door frames cost 50.
    EXPECT_NE(tables->FindWoodBlock("Wall_half"), nullptr);
    EXPECT_NE(tables->FindWoodBlock("DoorFrame"), nullptr);
    // Unknown names must give null rather than some default entry.
    EXPECT_EQ(tables->FindWoodBlock("NoSuchBlock"), nullptr);
    EXPECT_EQ(tables->FindPlacementObject("NoSuchObject"), nullptr);
    EXPECT_FALSE(tables->recyclerTemplate.empty());
    EXPECT_FALSE(tables->objectsToSpawn.empty());
}

TEST_F(RealContent, AuthoredPointsLieOnTheMap) {
    ASSERT_TRUE(tables);
    // The edges count as on the map, so x = 400 with z = 0 passes and x = 399 does not. The height
    // y is not looked at.
    auto onMap = [](const engine::Vec3& p) {
        return p.x >= 400 && p.x <= 7600 && p.z >= 0 && p.z <= 6400;
    };
    for (const auto& point : tables->recyclerSpawnPoints) EXPECT_TRUE(onMap(point.position));
    for (const auto& entry : tables->objectsToSpawn) EXPECT_TRUE(onMap(entry.spawnPoint));
}

// A dropped item is built from its itemTemplate, which must exist and carry that very item.
TEST_F(RealContent, EveryWorldTemplateOfAnItemCarriesThatItem) {
    ASSERT_TRUE(tables);
    const std::optional<std::string> text = engine::ReadFileText(
        std::string(FH_SOURCE_DIR) + "/data/templates/streaming/WorldItems.json");
    ASSERT_TRUE(text);
    const nlohmann::json file = nlohmann::json::parse(*text);
    std::map<std::string, nlohmann::json> templates;
    // Keyed by template so that each can be crossed off once its item is found.
    for (const auto& entry : file["templates"]) templates[entry["key"]] = entry;
    for (const auto& item : tables->allItems) {
        // An item may have no world template at all; only a key that is given has to resolve.
        if (item->itemTemplate.empty()) continue;
        auto found = templates.find(item->itemTemplate);
        ASSERT_NE(found, templates.end()) << item->itemName;
        const nlohmann::json& entry = found->second;
        // value() falls back to an empty string when the tag is missing, which then fails the
        // comparison instead of throwing.
        EXPECT_EQ(entry.value("tag", ""), "ItemPickup") << item->itemTemplate;
        int worldItems = 0, despawns = 0;
        for (const auto& component : entry["components"]) {
            // Must come before the `continue` below, which skips everything that is not of type
            // "Item" and would leave this count at 0.
            if (component["type"] == "AutoDespawnItem") ++despawns;
            if (component["type"] != "Item") continue;
            ++worldItems;
            EXPECT_EQ(component.value("item", ""), item->itemName) << item->itemTemplate;
            EXPECT_EQ(component.value("assetReferenceName", ""), item->itemTemplate);
        }
        // Without this count a template lacking an Item component would pass, since the checks in
        // the loop would not run for it.
        EXPECT_EQ(worldItems, 1) << item->itemTemplate;
        EXPECT_EQ(despawns, 1) << item->itemTemplate;
        // Comes last because `entry` refers into the erased element. Once it is gone, a second
        // item naming the same template fails the lookup above.
        templates.erase(found);
    }
    // No world template is left that no item drops as.
    for (const auto& [key, entry] : templates) ADD_FAILURE() << key << " belongs to no item";
}

TEST_F(RealContent, LookupsByIdAreRangeChecked) {
    ASSERT_TRUE(tables);
    const int items = static_cast<int>(tables->allItems.size());
    const int recipes = static_cast<int>(tables->allCraftItems.size());
    // Covers both sides of the valid range: with n items the ids run from 0 to n - 1, so n is the
    // first one refused. The extremes would expose a check that overflows or tests one side only.
    for (int id : {-1, items, INT_MAX, INT_MIN}) EXPECT_EQ(tables->FindItem(id), nullptr) << id;
    for (int id : {-1, recipes, INT_MAX, INT_MIN}) EXPECT_EQ(tables->FindRecipe(id), nullptr) << id;
    // The last valid id must still be found, which catches a bound set one too low.
    EXPECT_EQ(tables->FindItem(items - 1), tables->allItems.back().get());
    EXPECT_EQ(tables->FindRecipe(0), tables->allCraftItems.front().get());
}

TEST(CraftTypeNames, TabNamesMatchWithoutRegardToCase) {
    EXPECT_EQ(ParseCraftType("battle"), CraftType::Battle);
    EXPECT_EQ(ParseCraftType("FACILITY"), CraftType::Facility);
    // A name that matches no type gives an empty optional, not a default type.
    EXPECT_EQ(ParseCraftType("Vehicles"), std::nullopt);
    EXPECT_EQ(CraftTypeName(CraftType::Accessory), "Accessory");
}

}  // namespace
}  // namespace game
