// Copies of the real tables with one thing broken are refused, naming the file, the entry and
// the field at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableError.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

using test::TableJson;

// Feeds damaged copies of the real tables to GameTables::Parse and checks the TableError that
// comes back. A case pairs a change to a TableJson with the file, entry, field and message part
// expected from it, and BrokenTable applies the cases one at a time. BrokenTogether looks up the
// same cases by their description, applies several to one copy and expects a single error holding
// a fault for each. In both, the expected entry is worked out after the change, since a change may
// rename the item. The last test breaks the JSON text itself and then loads from a missing
// directory.
struct Broken {
    // Serves as the key by which kTogether picks a case and, with other characters turned into
    // underscores, as the test's name. Two descriptions must therefore still differ after that:
    // "no wood" and "no-wood" would clash.
    const char* what;
    // Edits the copy in place. BrokenTogether runs several changes on one copy, so a change used
    // there must leave alone the names and indexes that the others reach for.
    std::function<void(TableJson&)> change;
    const char* file;
    // The item at fault, by name: the entry is its position and name, followed by `entry`.
    const char* item = nullptr;
    // The whole expected entry when `item` is null, otherwise a suffix joined on with nothing in
    // between, which is why " specialYields[0]" starts with a space.
    const char* entry = "";
    // Empty when the fault lies with a whole entry, as for the table too short to reach position
    // 9.
    const char* field;
    const char* detail;  // part of the message
};

// `item` gives the name as it stands after the change: Satchel Charge renamed to Satchel is
// expected under "Satchel". Where no item can be blamed, as when none is named "Wood", `item`
// stays null and the entry is empty.
const Broken kCases[] = {
    {.what = "id differs from position",
     .change = [](TableJson& t) { t.Item("Code Lock")["id"] = 14; },
     .file = "items.json",
     .item = "Code Lock",
     .field = "id",
     .detail = "is 14 but the entry sits at position 13"},
    {.what = "required name changed",
     .change = [](TableJson& t) { t.RenameItem("Satchel Charge", "Satchel"); },
     .file = "items.json",
     .item = "Satchel",
     .field = "itemName",
     .detail = "must be \"Satchel Charge\""},
    {.what = "code lock renamed",
     .change = [](TableJson& t) { t.RenameItem("Code Lock", "Lock"); },
     .file = "items.json",
     .item = "Lock",
     .field = "itemName",
     .detail = "must be \"Code Lock\""},
    {.what = "duplicate name",
     .change = [](TableJson& t) { t.RenameItem("Rock", "Wood"); },
     .file = "items.json",
     .item = "Wood",
     .field = "itemName",
     .detail = "is used by an earlier item"},
    {.what = "no wood",
     .change = [](TableJson& t) { t.RenameItem("Wood", "Logs"); },
     .file = "items.json",
     .entry = "",
     .field = "itemName",
     .detail = "no item is named \"Wood\""},
    {.what = "ammunition names no item",
     .change = [](TableJson& t) { t.Item("Wooden Bow")["ammoResource"] = "Wooden Arow"; },
     .file = "items.json",
     .item = "Wooden Bow",
     .field = "ammoResource",
     .detail = "names no item \"Wooden Arow\""},
    {.what = "craft names no recipe",
     .change = [](TableJson& t) { t.Item("Rock")["craft"] = 999; },
     .file = "items.json",
     .item = "Rock",
     .field = "craft",
     .detail = "names no recipe 999"},
    {.what = "craft names another item's recipe",
     .change = [](TableJson& t) { t.Item("Stone Hatchet")["craft"] = 5; },
     .file = "items.json",
     .item = "Stone Hatchet",
     .field = "craft",
     .detail = "which makes another item"},
    {.what = "recipe not named by its item",
     .change = [](TableJson& t) { t.Item("Rock")["craft"] = nullptr; },
     .file = "recipes.json",
     .entry = "0",
     .field = "finalCraft",
     .detail = "does not name this recipe"},
    {.what = "special yield names no item",
     .change = [](TableJson& t) { t.Item("Metal Blade")["specialYields"][0]["_item"] = "Metal"; },
     .file = "items.json",
     .item = "Metal Blade",
     .entry = " specialYields[0]",
     .field = "_item",
     .detail = "names no item \"Metal\""},
    {.what = "missing field",
     .change = [](TableJson& t) { t.Item("Wood").erase("icon"); },
     .file = "items.json",
     .item = "Wood",
     .field = "icon",
     .detail = "is missing"},
    {.what = "unknown field",
     .change = [](TableJson& t) { t.Item("Wood")["icn"] = "Icon_Wood"; },
     .file = "items.json",
     .item = "Wood",
     .field = "icn",
     .detail = "is not a known field"},
    {.what = "unknown item type",
     .change = [](TableJson& t) { t.Item("Wood")["itemType"] = "Resources"; },
     .file = "items.json",
     .item = "Wood",
     .field = "itemType",
     .detail = "is not a known value"},
    {.what = "mistyped value",
     .change = [](TableJson& t) { t.Item("Wood")["maximumAmount"] = "1000"; },
     .file = "items.json",
     .item = "Wood",
     .field = "maximumAmount",
     .detail = "must be an integer"},
    {.what = "integer beyond 32 bits",
     .change = [](TableJson& t) { t.Item("Wood")["maximumAmount"] = 10000000000LL; },
     .file = "items.json",
     .item = "Wood",
     .field = "maximumAmount",
     .detail = "is out of range"},
    {.what = "float beyond its range",
     .change = [](TableJson& t) { t.Item("Rock")["range"] = 1e300; },
     .file = "items.json",
     .item = "Rock",
     .field = "range",
     .detail = "is out of range"},
    {.what = "ore without smelting result",
     .change = [](TableJson& t) { t.Item("Metal Ore")["SmeltingResult"] = nullptr; },
     .file = "items.json",
     .item = "Metal Ore",
     .field = "SmeltingResult",
     .detail = "is needed by the furnace"},
    {.what = "scrap not researchable",
     .change = [](TableJson& t) { t.Item("Scrap")["researchable"] = false; },
     .file = "items.json",
     .item = "Scrap",
     .field = "researchable",
     .detail = "scrap must go into the research table"},
    {.what = "armour above 100 %",
     .change = [](TableJson& t) { t.Item("Metal Chestplate")["Projectile"] = 150; },
     .file = "items.json",
     .item = "Metal Chestplate",
     .field = "Projectile",
     .detail = "from 0 to 100"},
    {.what = "gun that never fires again",
     .change = [](TableJson& t) { t.Item("Revolver")["rateOfFire"] = 0; },
     .file = "items.json",
     .item = "Revolver",
     .field = "rateOfFire",
     .detail = "must be above 0"},
    {.what = "negative damage column",
     .change = [](TableJson& t) { t.Item("Satchel Charge")["damageToMetalDoor"] = -10.0; },
     .file = "items.json",
     .item = "Satchel Charge",
     .field = "damageToMetalDoor",
     .detail = "must not be negative"},
    {.what = "table too short for fixed ids",
     .change =
         [](TableJson& t) {
             // array() with braces makes a list of exactly one element, and item 0 is copied into
             // it before the assignment drops the old list. Positions from 1 on are then gone, and
             // the expected fault names position 9.
             t.items = nlohmann::json::array({t.items[0]});
             // The recipes go too, because they name items that were just removed and would add
             // faults of their own.
             t.recipes = nlohmann::json::array();
             // Null stands for no recipe. Left as it was, item 0 could name a recipe in the list
             // emptied above, the fault that the case with recipe 999 is about.
             t.items[0]["craft"] = nullptr;
         },
     .file = "items.json",
     .entry = "9",
     .field = "",
     .detail = "the stones must sit here"},
    {.what = "recipe id differs from position",
     .change = [](TableJson& t) { t.recipes[3]["id"] = 4; },
     .file = "recipes.json",
     .entry = "3",
     .field = "id",
     .detail = "is 4 but the entry sits at position 3"},
    {.what = "recipe names no item",
     .change = [](TableJson& t) { t.recipes[0]["finalCraft"] = "Boulder"; },
     .file = "recipes.json",
     .entry = "0",
     .field = "finalCraft",
     .detail = "names no item \"Boulder\""},
    {.what = "ingredient names no item",
     .change = [](TableJson& t) { t.recipes[0]["craftResources"][0]["craftObject"] = "Stone"; },
     .file = "recipes.json",
     .entry = "0 craftResources[0]",
     .field = "craftObject",
     .detail = "names no item \"Stone\""},
    {.what = "ingredient amount zero",
     .change = [](TableJson& t) { t.recipes[0]["craftResources"][0]["craftObjectAmount"] = 0; },
     .file = "recipes.json",
     .entry = "0",
     .field = "craftResources",
     .detail = "must be at least 1"},
    {.what = "unknown craft type",
     .change = [](TableJson& t) { t.recipes[0]["craftType"] = "Basics"; },
     .file = "recipes.json",
     .entry = "0",
     .field = "craftType",
     .detail = "is not a known value"},
    {.what = "blueprint missing",
     .change = [](TableJson& t) { t.game["allBlueprintBlocks"].erase(7); },
     .file = "game.json",
     .entry = "",
     .field = "allBlueprintBlocks",
     .detail = "has 7 entries but allWoodBlocks has 8"},
    {.what = "blueprint out of order",
     .change =
         [](TableJson& t) {
             // Swapping keeps both lists at eight entries, so the count still agrees and only the
             // comparison by position can fail. Index 3 is wrong as well, but the expected entry
             // is the earlier one, 2, where "Wall" belongs.
             std::swap(t.game["allBlueprintBlocks"][2], t.game["allBlueprintBlocks"][3]);
         },
     .file = "game.json",
     .entry = "allBlueprintBlocks[2]",
     .field = "name",
     .detail = "must be \"Wall\""},
    {.what = "duplicate deployable",
     .change = [](TableJson& t) { t.game["placementObjects"][1]["name"] = "WoodenBox"; },
     .file = "game.json",
     .entry = "placementObjects[1]",
     .field = "name",
     .detail = "is used by an earlier entry"},
    {.what = "preview names no deployable",
     .change = [](TableJson& t) { t.Item("Furnace")["itemTemplateForUsage"] = "Preview_Furnac"; },
     .file = "items.json",
     .item = "Furnace",
     .field = "itemTemplateForUsage",
     .detail = "names no placementObjects entry \"Furnac\""},
    {.what = "preview names no block",
     .change = [](TableJson& t) { t.Item("Wall")["itemTemplateForUsage"] = "Preview_Wal"; },
     .file = "items.json",
     .item = "Wall",
     .field = "itemTemplateForUsage",
     .detail = "names no allWoodBlocks entry \"Wal\""},
    {.what = "spawn point not a vector",
     .change =
         [](TableJson& t) {
             // The braces turn into a JSON array of two numbers, so the type is right and only the
             // length is one short.
             t.game["objectsToSpawn"][0]["spawnPoint"] = {1, 2};
         },
     .file = "game.json",
     .entry = "objectsToSpawn[0]",
     .field = "spawnPoint",
     .detail = "must be a list of three numbers"},
    {.what = "no recycler template",
     .change = [](TableJson& t) { t.game.erase("recyclerTemplate"); },
     .file = "game.json",
     .entry = "",
     .field = "recyclerTemplate",
     .detail = "is missing"},
    {.what = "server-only list not names",
     .change = [](TableJson& t) { t.game["ForServerOnly"]["newl"][0] = 3; },
     .file = "game.json",
     .entry = "ForServerOnly",
     .field = "newl[0]",
     .detail = "must be a string"},
};

class BrokenTable : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenTable, IsRefusedNamingFileEntryAndField) {
    const Broken& c = GetParam();
    // Each case starts from its own copy, so a change cannot carry over into the next case.
    TableJson tables = TableJson::Real();
    c.change(tables);
    try {
        GameTables::Parse(tables.Sources());
        // Reached only if Parse accepts the broken tables. FAIL() records the failure and returns
        // rather than throwing, so it does not end up in the handler below.
        FAIL() << c.what << ": accepted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.File(), c.file) << e.what();
        // For "Metal Blade" this joins EntryOf's text and " specialYields[0]"; for a recipe, which
        // has no `item`, a text such as "0 craftResources[0]" is compared as it stands.
        EXPECT_EQ(e.Entry(), c.item ? tables.EntryOf(c.item) + c.entry : c.entry) << e.what();
        EXPECT_EQ(e.Field(), c.field) << e.what();
        // Looking for a part leaves the rest of the message free to change without touching the
        // cases.
        EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
    }
}

// GoogleTest wants test names that are unique and made of letters, digits and underscores, while
// the descriptions hold spaces, apostrophes and a percent sign. "armour above 100 %" becomes
// "armour_above_100__".
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char can hold.
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Faults found in one step of the loading, over several entries and files: reported together,
// each one whole (a step runs once the steps it builds on read without fault).
struct Together {
    // Used unchanged as the test's name, so it may hold letters, digits and underscores only.
    const char* step;
    // Each text must equal the `what` of a case in kCases to the letter.
    std::vector<std::string> cases;
};

// A group may only mix faults of one step, since a fault in an earlier step keeps the later ones
// from running and their faults would be absent. Files may be mixed: "reading" breaks two items in
// items.json and a spawn point in game.json.
const Together kTogether[] = {
    {.step = "reading",
     .cases = {"missing field", "float beyond its range", "spawn point not a vector"}},
    {.step = "references",
     .cases = {"ammunition names no item", "craft names no recipe", "special yield names no item"}},
    {.step = "check",
     .cases = {"id differs from position", "armour above 100 %", "negative damage column",
               "recipe id differs from position", "blueprint missing", "preview names no block"}},
};

class BrokenTogether : public ::testing::TestWithParam<Together> {};

TEST_P(BrokenTogether, EveryFaultOfAStepIsReportedTogether) {
    TableJson tables = TableJson::Real();
    std::vector<const Broken*> picked;
    // Walks kCases rather than the group's list, so the changes are applied in the order of kCases
    // whatever order the group names them in.
    for (const Broken& c : kCases)
        if (std::find(GetParam().cases.begin(), GetParam().cases.end(), c.what) !=
            GetParam().cases.end()) {
            c.change(tables);
            picked.push_back(&c);
        }
    // A misspelt name matches no case and would quietly shrink the group; comparing the counts
    // stops the test before it checks fewer faults than listed.
    ASSERT_EQ(picked.size(), GetParam().cases.size());
    try {
        GameTables::Parse(tables.Sources());
        FAIL() << "accepted";
    } catch (const TableError& e) {
        // The exact count also catches extra faults, such as one change setting off a second
        // complaint: the six cases of "check" must give six faults.
        EXPECT_EQ(e.Faults().size(), picked.size()) << e.what();
        for (const Broken* c : picked) {
            // Computed once all changes are in, so the entry is looked up in the same tables that
            // were parsed.
            const std::string entry = c->item ? tables.EntryOf(c->item) + c->entry : c->entry;
            // All four parts must match within one fault. Checked separately, the file of one
            // fault and the field of another could pass together.
            auto same = [&](const TableError::Fault& f) {
                return f.file == c->file && f.entry == entry && f.field == c->field &&
                       f.detail.find(c->detail) != std::string::npos;
            };
            // The order in which the faults are listed is left open.
            EXPECT_TRUE(std::any_of(e.Faults().begin(), e.Faults().end(), same))
                << c->what << " not reported in: " << e.what();
            // The combined message has to carry each fault's detail too, not just the first one's.
            EXPECT_NE(std::string(e.what()).find(c->detail), std::string::npos) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, BrokenTogether, ::testing::ValuesIn(kTogether),
                         [](const auto& info) { return std::string(info.param.step); });

TEST(BrokenTableFiles, UnreadableOrMalformedFilesAreRefused) {
    test::TableJson real = TableJson::Real();
    TableSources sources = real.Sources();
    // Ends inside an unclosed object, so parsing the text fails before any field is looked at. The
    // other sources stay intact, which leaves recipes.json as the only file to blame.
    sources.recipes = "[{";
    try {
        GameTables::Parse(sources);
        FAIL() << "malformed JSON accepted";
    } catch (const TableError& e) {
        EXPECT_EQ(e.File(), "recipes.json");
        EXPECT_NE(std::string(e.what()).find("is not valid JSON"), std::string::npos);
    }
    try {
        // Goes through Load, as Parse is handed text and never meets a file that cannot be opened.
        // The path lies in the build directory and must not exist there.
        GameTables::Load(std::string(FH_BINARY_DIR) + "/no-such-tables");
        FAIL() << "missing directory accepted";
    } catch (const TableError& e) {
        // With the whole directory absent the error still has to name a file, and items.json is
        // the one expected.
        EXPECT_EQ(e.File(), "items.json");
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
