// The half-hourly tick: it acts only in minute 0 or 30 of the server's local clock, checks at
// start and every 60 s, and walks cabinets and blocks in the order upkeep relies on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/UpkeepBlock.hpp"
#include "game/world/UpkeepCabinet.hpp"
#include "game/world/UpkeepRegistry.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

using namespace std::chrono;

// Checks the half-hourly upkeep of a server by setting a simulated wall clock and then calling the
// check directly or letting the world's time run. Whether it acted is read from the captured log,
// and what it did to cabinets and blocks from a journal that the fakes share. The clock must be
// set before the manager is added, because adding it already makes one check. The registry is set
// after that, so the first check finds no cabinets or blocks to work on.
constexpr minutes kOffset{180};  // local time is UTC+3, so local and UTC readings differ

// Puts the world's local clock at 2025-03-14 hh:mm:ss.
void SetLocal(engine::World& world, int hh, int mm, int ss) {
    auto local = sys_days{2025y / March / 14} + hours(hh) + minutes(mm) + seconds(ss);
    // The clock takes UTC plus an offset, so the offset is taken off first: 12:30:05 local is
    // passed as 09:30:05.
    world.GetClock().UseSimulatedWallClock(local - kOffset, kOffset);
}

// The check logs this text once each time it acts, so the count tells how often upkeep ran, and
// also that it stayed idle in other minutes.
std::size_t Acts(engine::World& world) {
    return world.GetLog().Count("CheckTime ||| Current date and time: ");
}

// A silent server world. It is marked active before a manager can be added, so the check at wake
// already sees a running server.
struct Fixture {
    Fixture()
        : world(engine::World::Role::Server,
                {.name = "server", .logEcho = false, .logCapture = true}) {
        world.SetServerActive(true);
    }
    GameManager& AddManager() {
        auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
        // The tables arrive after the component has woken, so the check at wake runs without them.
        manager.SetTables(GameTables::Parse(test::RealSources()));
        return manager;
    }
    engine::World world;
};

// The seconds do not matter, only the minute: 12:00:59 still acts, and 11:59:59, a second before
// the hour, does not.
TEST(CheckTime, ActsOnlyInMinuteZeroOrThirty) {
    struct Case {
        int hh, mm, ss;
        bool acts;
    };
    const Case cases[] = {
        {.hh = 12, .mm = 30, .ss = 5, .acts = true}, {.hh = 12, .mm = 31, .ss = 5, .acts = false},
        {.hh = 12, .mm = 0, .ss = 59, .acts = true}, {.hh = 11, .mm = 59, .ss = 59, .acts = false},
        {.hh = 0, .mm = 0, .ss = 0, .acts = true},   {.hh = 23, .mm = 29, .ss = 59, .acts = false}};
    for (const Case& c : cases) {
        Fixture f;
        SetLocal(f.world, c.hh, c.mm, c.ss);
        GameManager& manager = f.AddManager();  // checks once at wake
        // Drops the entry of the check at wake; otherwise 12:30:05 would count two.
        f.world.GetLog().Clear();
        manager.CheckTime();
        EXPECT_EQ(Acts(f.world), c.acts ? 1u : 0u) << c.hh << ":" << c.mm << ":" << c.ss;
    }
    // The logged time must be the local one. In UTC the same moment would read 09:30:05.
    Fixture f;
    SetLocal(f.world, 12, 30, 5);
    f.AddManager();
    EXPECT_TRUE(
        f.world.GetLog().Contains("CheckTime ||| Current date and time: 2025-03-14 12:30:05"));
}

TEST(CheckTime, AServerStartedAt122930FirstActsAbout123030) {
    Fixture f;
    SetLocal(f.world, 12, 29, 30);
    f.AddManager();
    EXPECT_TRUE(f.world.GetLog().Contains("SERVER GAME SCENE"));
    EXPECT_EQ(Acts(f.world), 0u);  // the check at start falls into minute 29

    // The clock now shows 12:30:29.5, well inside minute 30, yet nothing has happened: checks come
    // 60 s apart from the start, not at the turn of a minute.
    f.world.Run(59.5);
    EXPECT_EQ(Acts(f.world), 0u);
    f.world.Run(1);
    EXPECT_EQ(Acts(f.world), 1u);
    EXPECT_TRUE(f.world.GetLog().Contains("Current date and time: 2025-03-14 12:30:30"));

    // Ends near 12:59:30, so 29 more checks have passed without acting. One check falls into each
    // minute, so a half hour is neither missed nor handled twice.
    f.world.Run(60 * 29);  // minutes 31 to 59 pass without upkeep
    EXPECT_EQ(Acts(f.world), 1u);
    f.world.Run(60);  // 13:00:30
    EXPECT_EQ(Acts(f.world), 2u);
}

// Fakes that write every call into one journal, so the test sees the order.
struct Journal {
    std::vector<std::string> lines;
};

// A block with a fixed level and claim that takes damage only as a journal line. The amount is cut
// to a whole number, so 50.0 is written as "-50".
class FakeBlock : public UpkeepBlock {
public:
    FakeBlock(Journal& journal, std::string name, int level, bool privated)
        : journal(journal), name(std::move(name)), level(level), privated(privated) {}
    int BuildingLevel() const override { return level; }
    bool IsPrivated() const override { return privated; }
    void TakeDamage(float damage) override {
        journal.lines.push_back(name + " -" + std::to_string(static_cast<int>(damage)));
    }

private:
    // Held by reference, so the journal must outlive the block.
    Journal& journal;
    std::string name;
    int level;
    bool privated;
};

// A cabinet whose three scarcity answers are fixed beforehand; true means the material is covered.
// It notes the questions as well as the settlement, so a skipped or repeated question changes the
// journal.
class FakeCabinet : public UpkeepCabinet {
public:
    FakeCabinet(Journal& journal, std::string name, bool wood, bool stone, bool metal,
                std::vector<UpkeepBlock*> blocks)
        : journal(journal),
          name(std::move(name)),
          wood(wood),
          stone(stone),
          metal(metal),
          blocks(std::move(blocks)) {}
    bool ScarcityCheckWood() override { return Note("wood", wood); }
    bool ScarcityCheckStone() override { return Note("stone", stone); }
    bool ScarcityCheckMetal() override { return Note("metal", metal); }
    // The write-off is noted before the blocks are visited, which puts it ahead of their damage in
    // the journal. An empty visit function is allowed and visits nothing.
    void SettlePeriod(bool writeOff, const std::function<void(UpkeepBlock&)>& visit) override {
        if (writeOff) journal.lines.push_back(name + " write-off");
        if (visit)
            for (UpkeepBlock* block : blocks) visit(*block);
    }

private:
    bool Note(const char* material, bool result) {
        journal.lines.push_back(name + " " + material);
        return result;
    }
    Journal& journal;
    std::string name;
    bool wood, stone, metal;
    std::vector<UpkeepBlock*> blocks;
};

// Holds plain pointers. The tests declare the blocks, cabinets and registry before the fixture, so
// they outlive the world whose manager uses them.
class FakeRegistry : public UpkeepRegistry {
public:
    std::vector<UpkeepCabinet*> Cabinets() override { return cabinets; }
    const std::vector<UpkeepBlock*>& Blocks() override { return blocks; }
    std::vector<UpkeepCabinet*> cabinets;
    std::vector<UpkeepBlock*> blocks;
};

// Levels 1, 2 and 3 stand for wood, stone and metal, and a block is hit when its own material is
// short. A therefore hits stone and metal but spares wood and the level 0 block. The stone block
// belongs to both cabinets and is hit twice. The last pass goes over the registry's blocks and
// hits just the loose one, since the others are claimed.
TEST(CheckTime, UpkeepRunsPerCabinetThenDamagesUnclaimedBlocks) {
    Journal journal;
    FakeBlock wood(journal, "wood-block", 1, true), stone(journal, "stone-block", 2, true),
        metal(journal, "metal-block", 3, true), odd(journal, "level-0-block", 0, true),
        loose(journal, "loose-block", 1, false);
    // A: wood kept, stone and metal short. B: everything short, so nothing is written off.
    FakeCabinet a(journal, "A", true, false, false, {&wood, &stone, &metal, &odd});
    FakeCabinet b(journal, "B", false, false, false, {&stone});
    FakeRegistry registry;
    registry.cabinets = {&a, &b};
    registry.blocks = {&wood, &loose, &stone};

    Fixture f;
    SetLocal(f.world, 12, 29, 0);  // the check at wake does nothing
    GameManager& manager = f.AddManager();
    manager.SetUpkeepRegistry(&registry);
    ASSERT_TRUE(journal.lines.empty());
    // Moves the clock into an acting minute without running the world, so the direct call below is
    // the single check that sees the registry.
    SetLocal(f.world, 12, 30, 0);
    manager.CheckTime();

    const std::vector<std::string> expected = {
        "A wood", "A stone", "A metal", "A write-off",     "stone-block -50", "metal-block -50",
        "B wood", "B stone", "B metal", "stone-block -50", "loose-block -50"};
    EXPECT_EQ(journal.lines, expected);
}

// A claim protects a block from the last pass even when no cabinet is there to pay for it. The
// loose block is level 3 here and still loses 50, the same as the level 1 block in the test above.
TEST(CheckTime, WithoutCabinetsOnlyUnclaimedBlocksDecay) {
    Journal journal;
    FakeBlock claimed(journal, "claimed", 2, true), loose(journal, "loose", 3, false);
    FakeRegistry registry;
    registry.blocks = {&claimed, &loose};

    Fixture f;
    SetLocal(f.world, 17, 0, 10);
    GameManager& manager = f.AddManager();
    EXPECT_TRUE(journal.lines.empty());  // registry not set yet at wake
    manager.SetUpkeepRegistry(&registry);
    manager.CheckTime();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"loose -50"});
}

}  // namespace
}  // namespace game
