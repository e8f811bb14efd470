// Copies of the real tables with one thing broken are refused, naming the file, the entry and
// the field at fault.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "game/world/GameTables.hpp"
#include "game/world/TableError.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

using test::TableJson;

struct Broken {
    const char* what;
    std::function<void(TableJson&)> change;
    const char* file;
    const char* entry;
    const char* field;
    const char* detail;  // part of the message
};

const Broken kCases[] = {
    {"id differs from position", [](TableJson& t) { t.items[13]["id"] = 14; }, "items.json",
     "13 \"Code Lock\"", "id", "is 14 but the entry sits at position 13"},
    {"required name changed", [](TableJson& t) { t.RenameItem("Satchel Charge", "Satchel"); },
     "items.json", "40 \"Satchel\"", "itemName", "must be \"Satchel Charge\""},
    {"code lock renamed", [](TableJson& t) { t.RenameItem("Code Lock", "Lock"); }, "items.json",
     "13 \"Lock\"", "itemName", "must be \"Code Lock\""},
    {"duplicate name", [](TableJson& t) { t.RenameItem("Rock", "Wood"); }, "items.json",
     "1 \"Wood\"", "itemName", "is used by an earlier item"},
    {"no wood", [](TableJson& t) { t.RenameItem("Wood", "Logs"); }, "items.json", "", "itemName",
     "no item is named \"Wood\""},
    {"ammunition names no item", [](TableJson& t) { t.items[7]["ammoResource"] = "Wooden Arow"; },
     "items.json", "7 \"Wooden Bow\"", "ammoResource", "names no item \"Wooden Arow\""},
    {"craft names no recipe", [](TableJson& t) { t.items[1]["craft"] = 999; }, "items.json",
     "1 \"Rock\"", "craft", "names no recipe 999"},
    {"craft names another item's recipe", [](TableJson& t) { t.items[2]["craft"] = 5; },
     "items.json", "2 \"Stone Hatchet\"", "craft", "which makes another item"},
    {"recipe not named by its item", [](TableJson& t) { t.items[1]["craft"] = nullptr; },
     "recipes.json", "0", "finalCraft", "does not name this recipe"},
    {"special yield names no item",
     [](TableJson& t) { t.items[16]["specialYields"][0]["_item"] = "Metal"; }, "items.json",
     "16 \"Metal Blade\" specialYields[0]", "_item", "names no item \"Metal\""},
    {"missing field", [](TableJson& t) { t.items[0].erase("icon"); }, "items.json", "0 \"Wood\"",
     "icon", "is missing"},
    {"no world template", [](TableJson& t) { t.items[58]["itemTemplate"] = ""; }, "items.json",
     "58 \"Wall\"", "itemTemplate", "every item needs a world template"},
    {"unknown field", [](TableJson& t) { t.items[0]["icn"] = "Icon_Wood"; }, "items.json",
     "0 \"Wood\"", "icn", "is not a known field"},
    {"unknown item type", [](TableJson& t) { t.items[0]["itemType"] = "Resources"; }, "items.json",
     "0 \"Wood\"", "itemType", "is not a known value"},
    {"mistyped value", [](TableJson& t) { t.items[0]["maximumAmount"] = "1000"; }, "items.json",
     "0 \"Wood\"", "maximumAmount", "must be an integer"},
    {"integer beyond 32 bits", [](TableJson& t) { t.items[0]["maximumAmount"] = 10000000000LL; },
     "items.json", "0 \"Wood\"", "maximumAmount", "is out of range"},
    {"float beyond its range", [](TableJson& t) { t.items[1]["range"] = 1e300; }, "items.json",
     "1 \"Rock\"", "range", "is out of range"},
    {"ore without smelting result", [](TableJson& t) { t.items[18]["SmeltingResult"] = nullptr; },
     "items.json", "18 \"Metal Ore\"", "SmeltingResult", "is needed by the furnace"},
    {"scrap not researchable", [](TableJson& t) { t.items[20]["researchable"] = false; },
     "items.json", "20 \"Scrap\"", "researchable", "scrap must go into the research table"},
    {"armour above 100 %", [](TableJson& t) { t.items[54]["Projectile"] = 150; }, "items.json",
     "54 \"Metal Chestplate\"", "Projectile", "from 0 to 100"},
    {"gun that never fires again", [](TableJson& t) { t.items[23]["rateOfFire"] = 0; },
     "items.json", "23 \"Revolver\"", "rateOfFire", "must be above 0"},
    {"negative damage column", [](TableJson& t) { t.items[40]["damageToMetalDoor"] = -10.0; },
     "items.json", "40 \"Satchel Charge\"", "damageToMetalDoor", "must not be negative"},
    {"table too short for fixed ids",
     [](TableJson& t) {
         t.items = nlohmann::json::array({t.items[0]});
         t.recipes = nlohmann::json::array();
         t.items[0]["craft"] = nullptr;
     },
     "items.json", "9", "", "the stones must sit here"},
    {"recipe id differs from position", [](TableJson& t) { t.recipes[3]["id"] = 4; },
     "recipes.json", "3", "id", "is 4 but the entry sits at position 3"},
    {"recipe names no item", [](TableJson& t) { t.recipes[0]["finalCraft"] = "Boulder"; },
     "recipes.json", "0", "finalCraft", "names no item \"Boulder\""},
    {"ingredient names no item",
     [](TableJson& t) { t.recipes[0]["craftResources"][0]["craftObject"] = "Stone"; },
     "recipes.json", "0 craftResources[0]", "craftObject", "names no item \"Stone\""},
    {"ingredient amount zero",
     [](TableJson& t) { t.recipes[0]["craftResources"][0]["craftObjectAmount"] = 0; },
     "recipes.json", "0", "craftResources", "must be at least 1"},
    {"unknown craft type", [](TableJson& t) { t.recipes[0]["craftType"] = "Basics"; },
     "recipes.json", "0", "craftType", "is not a known value"},
    {"blueprint missing", [](TableJson& t) { t.game["allBlueprintBlocks"].erase(7); }, "game.json",
     "", "allBlueprintBlocks", "has 7 entries but allWoodBlocks has 8"},
    {"blueprint out of order",
     [](TableJson& t) {
         std::swap(t.game["allBlueprintBlocks"][2], t.game["allBlueprintBlocks"][3]);
     },
     "game.json", "allBlueprintBlocks[2]", "name", "must be \"Wall\""},
    {"duplicate deployable",
     [](TableJson& t) { t.game["placementObjects"][1]["name"] = "WoodenBox"; }, "game.json",
     "placementObjects[1]", "name", "is used by an earlier entry"},
    {"preview names no deployable",
     [](TableJson& t) { t.items[37]["itemTemplateForUsage"] = "Preview_Furnac"; }, "items.json",
     "37 \"Furnace\"", "itemTemplateForUsage", "names no placementObjects entry \"Furnac\""},
    {"preview names no block",
     [](TableJson& t) { t.items[58]["itemTemplateForUsage"] = "Preview_Wal"; }, "items.json",
     "58 \"Wall\"", "itemTemplateForUsage", "names no allWoodBlocks entry \"Wal\""},
    {"spawn point not a vector",
     [](TableJson& t) {
         t.game["objectsToSpawn"][0]["spawnPoint"] = {1, 2};
     },
     "game.json", "objectsToSpawn[0]", "spawnPoint", "must be a list of three numbers"},
    {"no recycler template", [](TableJson& t) { t.game.erase("recyclerTemplate"); }, "game.json",
     "", "recyclerTemplate", "is missing"},
    {"server-only list not names", [](TableJson& t) { t.game["ForServerOnly"]["newl"][0] = 3; },
     "game.json", "ForServerOnly", "newl[0]", "must be a string"},
};

class BrokenTable : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenTable, IsRefusedNamingFileEntryAndField) {
    const Broken& c = GetParam();
    TableJson tables = TableJson::Real();
    c.change(tables);
    try {
        GameTables::Parse(tables.Sources());
        FAIL() << c.what << ": accepted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.File(), c.file) << e.what();
        EXPECT_EQ(e.Entry(), c.entry) << e.what();
        EXPECT_EQ(e.Field(), c.field) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(BrokenTableFiles, UnreadableOrMalformedFilesAreRefused) {
    test::TableJson real = TableJson::Real();
    TableSources sources = real.Sources();
    sources.recipes = "[{";
    try {
        GameTables::Parse(sources);
        FAIL() << "malformed JSON accepted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.File(), "recipes.json");
        EXPECT_NE(std::string(e.what()).find("is not valid JSON"), std::string::npos);
    }
    try {
        GameTables::Load(std::string(FH_BINARY_DIR) + "/no-such-tables");
        FAIL() << "missing directory accepted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.File(), "items.json");
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
