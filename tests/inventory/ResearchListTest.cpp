// The research list: its files under any account id, damaged files and writes, and the
// account's set as the phone and later characters see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/ReadFileText.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/ResearchFiles.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/inventory/TempFolder.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Binary mode stores the bytes as given, with no newline translation, which the damaged contents
// need. The stream is a temporary, so the file is closed and complete when the function returns.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A research folder of its own with a log that can be searched. `folder` is declared first and so
// is destroyed last, after `files` and `log`.
struct Files {
    Files() {
        files.folder = folder.path;
        log.SetCapture(true);
        log.SetEcho(false);
    }
    TempFolder folder;
    ResearchFiles files;
    engine::Log log;
};

TEST(ResearchFiles, EveryAccountIdNamesItsOwnFileInTheFolder) {
    Files f;
    // Besides plain ids the list holds ones that would leave the folder or name a subfolder if
    // used as they are, an empty one, non-ASCII letters, a space, and "abc\n", which must not
    // share a file with "abc".
    const std::vector<std::string> ids = {"abc", "A-b_9", "../x", "a/b", "..",
                                          "",    "фыва",  "a b",  "~61", "abc\n"};
    std::set<fs::path> names;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const fs::path file = f.files.GetUserFilePath(ids[i]);
        EXPECT_EQ(file.parent_path(), f.folder.path) << ids[i];
        names.insert(file.filename());
        // Each id stores its own index, so two ids that ended up in one file would show as a wrong
        // number when read back below.
        f.files.AddIDFile(ids[i], static_cast<int>(i), f.log);
    }
    EXPECT_EQ(f.files.GetUserFilePath("abc").filename(), "abc_researchData.json");
    EXPECT_EQ(names.size(), ids.size());
    // Counting the directory entries also shows that no temporary file stays behind after a save.
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(f.folder.path), fs::directory_iterator())),
              ids.size());
    // A fresh server reads each back.
    ResearchFiles later;
    later.folder = f.folder.path;
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(later.LoadUserResearchData(ids[i], f.log), std::vector<int>{static_cast<int>(i)})
            << ids[i];
}

TEST(ResearchFiles, TheFileIsAnIndentedListOfIds) {
    Files f;
    f.files.AddIDFile("abc", 12, f.log);
    f.files.AddIDFile("abc", 3, f.log);
    // The repeated 12 changes nothing and is not saved again: three calls leave two "saved" lines
    // in the log. The ids come out in ascending order, not in the order they were added.
    f.files.AddIDFile("abc", 12, f.log);
    const fs::path file = f.files.GetUserFilePath("abc");
    EXPECT_EQ(engine::ReadFileText(file).value_or(""), "[\n  3,\n  12\n]\n");
    EXPECT_EQ(f.log.Count("Research data saved to " + file.string() + "."), 2u);
}

struct Damage {
    const char* name;
    std::string content;
    // The list the load must return; it is empty for content that cannot be used.
    std::vector<int> read;
    // Whether the file is expected under the name with ".unreadable" added, together with a log
    // line.
    bool movedAside;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the structure.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ReadsAsAListOrIsMovedAside) {
    Files f;
    const fs::path file = f.files.GetUserFilePath("abc");
    Write(file, GetParam().content);
    EXPECT_EQ(f.files.LoadUserResearchData("abc", f.log), GetParam().read);
    fs::path aside = file;
    aside += ".unreadable";
    EXPECT_EQ(fs::exists(aside), GetParam().movedAside);
    EXPECT_EQ(f.log.Contains("cannot be read"), GetParam().movedAside);
    if (GetParam().movedAside) {
        // The bytes must survive the move unchanged, so that what was in the file is not lost. A
        // missing file would fail here too, because an empty optional is never equal to a string.
        EXPECT_EQ(engine::ReadFileText(aside), GetParam().content);
    }
}

// An empty or blank file counts as an empty list and stays where it is. Otherwise the whole text
// must be a list of integers: one bad entry rejects all of it, so [1, "2"] does not yield 1, and
// 1e12 is beyond a 32-bit int. The binary case passes its length, because its first byte is a null
// that would end a plain C string.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedFile,
                         ::testing::Values(Damage{"Empty", "", {}, false},
                                           Damage{"Blank", " \n", {}, false},
                                           Damage{"Ids", "[4, 2]", {4, 2}, false},
                                           Damage{"CutShort", "[\n  4,\n  2", {}, true},
                                           Damage{"NotAList", "{\"a\": 1}", {}, true},
                                           Damage{"NotIds", "[1, \"2\"]", {}, true},
                                           Damage{"TooLarge", "[1e12]", {}, true},
                                           Damage{"Binary", std::string("\0\xff", 2), {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResearchFiles, AFailedWriteKeepsTheOldFile) {
    Files f;
    f.files.AddIDFile("abc", 1, f.log);
    const fs::path file = f.files.GetUserFilePath("abc");
    fs::path temporary = file;
    temporary += ".tmp";
    // A folder sitting at the ".tmp" path makes the save fail before the real file is touched, so
    // the earlier list with 1 is still there in full and the failure is logged.
    fs::create_directories(temporary);  // the new content cannot be written
    f.files.AddIDFile("abc", 2, f.log);
    EXPECT_EQ(engine::ReadFileText(file).value_or(""), "[\n  1\n]\n");
    EXPECT_TRUE(f.log.Contains("Research data could not be written to " + file.string()));
}

// A joined player's list on the shipped character.
class Research : public ::testing::Test {
protected:
    // The joined server is pointed at the temporary folder before a test asks for a list. An
    // account's file is read once, so a later change of folder would not reach an account already
    // loaded.
    Research() { ResearchFiles::Of(join.Server()).folder = folder.path; }
    CraftManager& ServerCrafts() { return *join.Body(0)->GetComponent<CraftManager>(); }
    CraftManager& PhoneCrafts() {
        return *join.ClientManager(0)->character->GetComponent<CraftManager>();
    }
    // The request and its answer travel over the network, so the cluster has to run before the
    // phone's list is read. The result is the phone's copy, not the server's.
    std::vector<int> AskedList() {
        PhoneCrafts().RequestIDList();
        join.Cluster().Advance(1.1);
        return PhoneCrafts().idList;
    }
    const CraftInventory_Script& Recipe(int id) { return *AuthoredTables()->allCraftItems[id]; }

    // Declared before `join`, so the servers and phones are gone before the folder is removed.
    TempFolder folder;
    JoinCluster join{1};
};

TEST_F(Research, ANewAccountGetsAnEmptyListAndKeepsWhatItLearns) {
    join.Server().GetLog().SetCapture(true);
    join.Client(0).GetLog().SetCapture(true);
    EXPECT_EQ(AskedList(), std::vector<int>{});
    EXPECT_TRUE(join.Server().GetLog().Contains("No research data found for " + Account(0) +
                                                ". Creating new list."));
    EXPECT_TRUE(join.Client(0).GetLog().Contains("Received ID list from server"));

    ServerCrafts().AddID(8);
    // No request is made here: AddID on the server sends the new list to the phone by itself.
    join.Cluster().Advance(0.2);
    EXPECT_EQ(PhoneCrafts().idList, std::vector<int>{8});
    // Later answers come from the server's set: the file is read once per account.
    Write(ResearchFiles::Of(join.Server()).GetUserFilePath(Account(0)), "garbage");
    EXPECT_EQ(AskedList(), std::vector<int>{8});
    EXPECT_FALSE(join.Server().GetLog().Contains("cannot be read"));
}

TEST_F(Research, WhatWasLearnedHoldsForTheNextCharacter) {
    ServerCrafts().AddID(8);
    EXPECT_TRUE(ServerCrafts().Knows(Recipe(8)));
    EXPECT_FALSE(ServerCrafts().Knows(Recipe(10)));
    // The sleeping bag lets the player come back at a chosen place. It carries the account id and
    // the hub's index of the account, and it is listed in the player's record before the kill, so
    // that the spawn request can be matched to it.
    engine::GameObject& bag = join.Server().CreateObject("SleepingBag");
    bag.GetTransform().SetPosition(engine::Vec3(1000, 30, 1000));
    auto& info = bag.AddComponent<SleepingBagInfo>();
    info.ownerRespawnFuncClientID = Account(0);
    info.targetPlayerOwnerInfoId = join.Hub().IndexOfAccount(Account(0));
    engine::NetworkServer::Of(join.Server()).Spawn(bag, {.hidden = true});
    join.Record(0)->sleepingBagsHashList.push_back(&bag);
    const std::uint32_t before = join.BodyId(0);
    join.Kill(0, "Fall");
    join.ClientManager(0)->SendSpawnCharacterOnTargetPosition(
        "Player0", bag.GetTransform().Position() + engine::Vec3(0, 0.1f, 0));
    // The checks below reach into the new body, so the test stops here if none appears. The id
    // comparison makes sure they are not looking at the old one.
    ASSERT_TRUE(join.WaitForCharacter(0));
    ASSERT_NE(join.BodyId(0), before);
    EXPECT_TRUE(ServerCrafts().idList.empty());  // the new character's own list
    // Knows has to answer from the account's set: the new character's idList is empty, yet recipe
    // 8 is known and recipe 10 still is not.
    EXPECT_TRUE(ServerCrafts().Knows(Recipe(8)));
    EXPECT_FALSE(ServerCrafts().Knows(Recipe(10)));
    EXPECT_EQ(AskedList(), std::vector<int>{8});
}

}  // namespace
}  // namespace game::test
