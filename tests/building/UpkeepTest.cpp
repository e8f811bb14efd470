/*
 * Checks what a cabinet's upkeep does to the blocks in its area and to its stock, one half-hour
 * period at a time. Blocks are placed first, then the cabinet, then its slots are filled, and
 * HalfHour runs the period whose charge, damage or repair is compared. Further tests follow a
 * stock until it runs out, a repair held up by a damaged block, and the remaining time shown to a
 * viewer. A day has 48 periods, so a daily cost is divided by 48 to get the charge.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/building/InCabinetScript.hpp"
#include "game/building/MaintenanceTime.hpp"
#include "game/building/MaintenanceViewer.hpp"
#include "game/items/ItemIds.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

constexpr int kWood = 0;  // the item table's "Wood"
constexpr int kStones = ItemIds::Stones;
constexpr int kMetal = ItemIds::MetalFragments;
// Near enough to the foundations at the start of row 0 that its area takes in ten of them, while
// the one at column 20 stays outside.
constexpr engine::Vec3 kCabinet{0, 1, -3};

using Stack = std::pair<int, int>;  // item id, amount; {-1, 0} an empty slot

// The suffix turns the wood foundation's key into that of another level, such as "_Stone"; the
// place in the row stays that of Foundation(i, 0).
GridSlot Level(const std::string& suffix, int i) {
    GridSlot slot = Foundation(i, 0);
    slot.key += suffix;
    return slot;
}

std::vector<GridSlot> WoodRow(int count) {
    std::vector<GridSlot> row;
    for (int i = 0; i < count; ++i) row.push_back(Foundation(i, 0));
    return row;
}

struct UpkeepCase {
    std::string name;
    std::vector<GridSlot> blocks;  // all within the cabinet's area
    std::vector<Stack> stock;      // the cabinet's first slots
    // One entry per block. An unpaid period costs a block 50, so wood reads 250 when its charge
    // was met and 200 when it was not.
    std::vector<int> health;       // per block after one period
    // Covers just the slots listed, from the first on. In TheChargeSpansSlots the charge of 4
    // empties the first slot of 3 wood, skips the stones and takes 1 from the third slot, leaving
    // 2.
    std::vector<Stack> stockAfter;
};

// Shipped daily upkeep: a wood foundation 20 wood, a stone one 30 stones, a metal one 20
// fragments.
const std::vector<UpkeepCase> kCases = {
    {.name = "AWoodBlockBelowOnePerPeriodStillPaysOne",
     .blocks = WoodRow(1),
     .stock = {{kWood, 1}},
     .health = {250},
     .stockAfter = {{-1, 0}}},
    {.name = "AStockEqualToTheChargeIsShort",
     .blocks = WoodRow(5),  // 100 a day, 2 a period
     .stock = {{kWood, 2}},
     .health = {200, 200, 200, 200, 200},
     .stockAfter = {{kWood, 2}}},
    {.name = "WoodPaysStoneIsShort",
     .blocks = {Foundation(0, 0), Level("_Stone", 1)},
     .stock = {{kWood, 10}, {kStones, 0}},
     .health = {250, 450},
     .stockAfter = {{kWood, 9}, {-1, 0}}},
    {.name = "WoodPaysAndStoneIsDrainedAsFarAsItGoes",
     .blocks = {Foundation(0, 0), Level("_Stone", 1), Level("_Stone", 2), Level("_Stone", 3),
                Level("_Stone", 4)},  // 120 stones a day: 2 a period, check needs 3
     .stock = {{kWood, 10}, {kStones, 2}},
     .health = {250, 450, 450, 450, 450},
     .stockAfter = {{kWood, 9}, {-1, 0}}},
    {.name = "AMetalAreaComparesMetal",
     .blocks = {Level("_Metal", 0)},
     .stock = {{kMetal, 1}},
     .health = {1000},
     .stockAfter = {{-1, 0}}},
    {.name = "TheChargeSpansSlots",
     .blocks = WoodRow(10),  // 200 a day, 4 a period
     .stock = {{kWood, 3}, {kStones, 7}, {kWood, 3}},
     .health = std::vector<int>(10, 250),
     .stockAfter = {{-1, 0}, {kStones, 7}, {kWood, 2}}},
};

void PrintTo(const UpkeepCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs an InCabinetScript on the cabinet's own game object; the result is used without a check.
InCabinetScript& Storage(BuildingAreaScript& cabinet) {
    return *cabinet.GetGameObject().GetComponent<InCabinetScript>();
}

// Overwrites the first slots and leaves the others as they are. The stock must not be longer than
// the slot list, as the index isn't checked.
void Fill(BuildingAreaScript& cabinet, const std::vector<Stack>& stock) {
    auto& slots = Storage(cabinet).cabinetStorageList;
    for (std::size_t i = 0; i < stock.size(); ++i) {
        slots[i].itemId = stock[i].first;
        slots[i].amount = stock[i].second;
        slots[i].itemHealth = -1;
    }
}

class UpkeepTest : public testing::TestWithParam<UpkeepCase> {};

TEST_P(UpkeepTest, OnePeriodChargesAndDamagesByMaterial) {
    const UpkeepCase& c = GetParam();
    BuildingWorld world;
    std::vector<engine::Ref<BlockInfo>> blocks;
    for (const GridSlot& slot : c.blocks) blocks.push_back(world.Place(slot));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    // A block left out of the area would lower the charge and decay by itself, so the numbers
    // below mean something only if the cabinet has found them all.
    ASSERT_EQ(cabinet->blocksInSphere.size(), blocks.size());
    Fill(*cabinet, c.stock);

    // Exactly one period: a second one would charge and damage again.
    world.HalfHour();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->buildingHealth, c.health[i]) << "block " << i;
    const auto& slots = Storage(*cabinet).cabinetStorageList;
    for (std::size_t i = 0; i < c.stockAfter.size(); ++i) {
        EXPECT_EQ(slots[i].itemId, c.stockAfter[i].first) << "slot " << i;
        EXPECT_EQ(slots[i].amount, c.stockAfter[i].second) << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cabinets, UpkeepTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(UpkeepOverTimeTest, AStockRunsOutThenTheBlockDecaysAway) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    // Lies outside the cabinet's area, so no stock pays for it and it decays from the first period
    // on.
    engine::Ref<BlockInfo> outside = world.Place(Foundation(20, 0));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    Fill(*cabinet, {{kWood, 3}});
    std::vector<int> health, outsideHealth;
    for (int period = 0; period < 8; ++period) {
        world.HalfHour();
        // The reference turns false once the block is destroyed, so it is tested before the health
        // is read; -1 records that the block is gone.
        health.push_back(block ? block->buildingHealth : -1);
        outsideHealth.push_back(outside ? outside->buildingHealth : -1);
    }
    // 20 wood a day is less than one per period and is raised to 1, so 3 wood last three periods.
    // Then 250 falls by 50 a period and reaches 0 in the eighth.
    EXPECT_EQ(health, (std::vector<int>{250, 250, 250, 200, 150, 100, 50, -1}));
    EXPECT_EQ(outsideHealth, (std::vector<int>{200, 150, 100, 50, -1, -1, -1, -1}));
    // One for each of the two destroyed blocks.
    EXPECT_EQ(world.destructionRelays, 2);
}

// The mark counts down on the block itself, whoever hit it and whether they are still there.
TEST(UpkeepRepairTest, AMarkedBlockEndsTheRepairUntilItsMarkRunsOut) {
    BuildingWorld world;
    std::vector<engine::Ref<BlockInfo>> row;
    for (const GridSlot& slot : WoodRow(3)) row.push_back(world.Place(slot));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    // Far more than the 1 wood a period that three foundations cost, so a missing repair can't
    // come from a short stock.
    Fill(*cabinet, {{kWood, 100}});
    // Below full health, so that a repair of 50 shows.
    for (auto& block : row) block->buildingHealth = 100;
    row[1]->SetMarkDamaged();

    world.HalfHour();
    // Repair goes through the blocks in order and ends at the first marked one: row[0] gains 50,
    // row[1] is held by its mark, and row[2] gets nothing although it has no mark.
    EXPECT_EQ(row[0]->buildingHealth, 150);
    EXPECT_EQ(row[1]->buildingHealth, 100);
    EXPECT_EQ(row[2]->buildingHealth, 100);

    // Long enough for the mark to run out. No period falls into this stretch, as row[0] gains only
    // one more 50 by the end.
    world.Run(301);
    EXPECT_FALSE(row[1]->damaged);
    world.HalfHour();
    EXPECT_EQ(row[0]->buildingHealth, 200);
    EXPECT_EQ(row[1]->buildingHealth, 150);
    EXPECT_EQ(row[2]->buildingHealth, 150);
}

TEST(MaintenanceTimeTest, TheViewOfTheSixNumbers) {
    struct Case {
        // Wood, stone, metal in that order; costs are per day.
        std::array<std::int32_t, 3> costs, stocks;
        std::string text;
        // False when a material with a cost has no stock, and also when nothing has a cost.
        bool lasts;
        std::vector<bool> shortRows;  // per material with a cost
    };
    const Case cases[] = {
        {{96, 0, 0}, {480, 0, 0}, "Maintenance for 5d 0h 0m", true, {false}},
        {{96, 48, 0}, {480, 0, 0}, "Maintenance for 0d 0h 0m", false, {false, true}},
        {{0, 0, 0}, {480, 10, 10}, "Maintenance for 0d 0h 0m", false, {}},
        {{48, 0, 48}, {60, 0, 1000}, "Maintenance for 1d 6h 0m", true, {false, false}},
        {{960, 0, 0}, {1, 0, 0}, "Maintenance for 0d 0h 1m", true, {false}},
    };
    for (const Case& c : cases) {
        // The material that runs out first sets the time: 60 wood at 48 a day is 1.25 days, or 1d
        // 6h, however much metal there is. Parts of a minute are cut off: 1 wood at 960 a day
        // lasts 1.5 minutes and shows as 1m.
        const MaintenanceTime view = MaintenanceTime::Count(c.costs, c.stocks);
        EXPECT_EQ(view.text, c.text);
        EXPECT_EQ(view.lasts, c.lasts) << c.text;
        std::vector<bool> shortRows;
        for (const auto& row : view.rows) shortRows.push_back(row.isShort);
        EXPECT_EQ(shortRows, c.shortRows) << c.text;
    }
}

struct RecordingViewer : MaintenanceViewer {
    std::vector<std::int32_t> numbers;
    void IntermediarySendMaintenanceTime(std::int32_t woodCost, std::int32_t stoneCost,
                                         std::int32_t metalCost, std::int32_t wood,
                                         std::int32_t stone, std::int32_t metal) override {
        // Keeps the argument order, three costs and then three stocks, which the expected list
        // relies on.
        numbers = {woodCost, stoneCost, metalCost, wood, stone, metal};
    }
};

TEST(MaintenanceTimeTest, AViewerGetsCostsRaisedToOnePerPeriodAndTheStocks) {
    BuildingWorld world;
    world.Place(Foundation(0, 0));
    world.Place(Level("_Metal", 1));
    world.Place(Level("_Metal", 2));
    world.Place(Level("_Metal", 3));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    Fill(*cabinet, {{kWood, 30}, {kMetal, 7}, {kWood, 5}});
    RecordingViewer viewer;
    cabinet->PrepareMaintenanceResources(viewer);
    // One wood foundation costs 20 a day, raised to 48 so that each period takes at least 1. Three
    // metal ones cost 60 and stay as they are, and stone, which no block needs, stays 0. The two
    // wood slots add up to 35.
    EXPECT_EQ(viewer.numbers, (std::vector<std::int32_t>{48, 0, 60, 35, 0, 7}));
}

}  // namespace
}  // namespace game::test
