/*
 * Builds small block layouts in a BuildingWorld and checks the stability each block ends with, or
 * that it is gone. The table-driven test places a case's blocks one by one, destroys the chosen
 * ones, then compares each placed entry and the number of logged collapses with the case.
 * Placement order matters: a block links to what its probe touches, and a later block can change
 * the value of an earlier one. A separate test wires a link cycle by hand to check that the spread
 * of values comes to an end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

// Not the same as a stability of 0, which a standing block can have: in
// WallTouchingOnlyStairsFalls the stairs stay at 0 while the wall is gone.
constexpr std::optional<float> kGone = std::nullopt;

struct StabilityCase {
    std::string name;
    std::vector<GridSlot> placed;  // in order, each probe done before the next block
    // Each index must name a block that still stands when its turn comes, or the test stops there.
    std::vector<int> removed;      // indexes into `placed`, removed in order afterwards
    // Must be as long as `placed`: the test reads both by one index, without a bounds check.
    std::vector<std::optional<float>> expected;  // per placed entry; kGone once it is gone
    int collapses = 0;                           // "Not enough stable for: " lines
    int stairsLost = 0;  // "Stairs has been destroying because prop is missing" lines
};

// Takes only the position from `at`, so the prop stands exactly where the case then puts its wall.
GridSlot Grave(const GridSlot& at) {
    return {"Grave", at.position};
}

// The numbers follow fixed ratios. A wall gets 0.7 of what it stands on: 100, 70, 49. A ceiling
// gets a quarter of the sum of its supports: two walls of 70 give 35, one gives 17.5, and a
// neighbouring ceiling of 35 gives 8.75. Stairs take their support's value whole.
const std::vector<StabilityCase> kCases = {
    {.name = "WallOnFoundation",
     .placed = {Foundation(0, 0), NorthWall(0, 0)},
     .expected = {100, 70}},
    {.name = "WallOnWall",
     .placed = {Foundation(0, 0), NorthWall(0, 0), NorthWall(0, 0, 1)},
     .expected = {100, 70, 49}},
    {.name = "WallTouchingOnlyStairsFalls",
     .placed = {Stairs(5, 5), NorthWall(5, 5)},
     .expected = {0, kGone},
     .collapses = 1},
    {.name = "ProbeTouchingNoBlockKeepsTemplateValue",
     .placed = {Grave(NorthWall(5, 5)), NorthWall(5, 5)},
     .expected = {kGone, 0}},
    {.name = "CeilingOnTwoWalls",
     .placed = {Foundation(0, 0), NorthWall(0, 0), NorthWall(0, -1), Ceiling(0, 0)},
     .expected = {100, 70, 70, 35}},
    {.name = "WallUnderACeilingRaisesIt",
     .placed = {Foundation(0, 0), NorthWall(0, 0), Ceiling(0, 0), NorthWall(0, -1),
                NorthWall(0, -1, 1)},
     .expected = {100, 70, 35, 70, 49}},
    {.name = "CeilingBesideCeilingOnWalls",
     .placed = {Foundation(0, 0), NorthWall(0, 0), NorthWall(0, -1), Ceiling(0, 0), Ceiling(1, 0)},
     .expected = {100, 70, 70, 35, 8.75f}},
    // Neighbouring ceilings rest on each other: the first goes with the second.
    {.name = "CeilingBesideUnsupportedCeilingFalls",
     .placed = {Ceiling(5, 5), Ceiling(6, 5)},
     .expected = {kGone, kGone},
     .collapses = 2},
    {.name = "StairsCopyTheirSupport",
     .placed = {Foundation(0, 0), Stairs(0, 0)},
     .expected = {100, 100}},
    {.name = "StairsWithoutSupportFall",
     .placed = {NorthWall(5, 5), Stairs(5, 5)},
     .expected = {0, kGone},
     .collapses = 1},
    {.name = "StairsKeepTheirCopyWhenTheCeilingWeakens",
     .placed = {Foundation(0, 0), NorthWall(0, 0), NorthWall(0, -1), Ceiling(0, 0),
                Stairs(0, 0, 1)},
     .removed = {2},
     .expected = {100, 70, kGone, 17.5f, 35}},
    {.name = "WallOnSharedEdgeStandsOnTheOtherFoundation",
     .placed = {Foundation(0, 0), Foundation(0, 1), NorthWall(0, 0)},
     .removed = {0},
     .expected = {kGone, 100, 70}},
    {.name = "FoundationTakesItsWallsAndStairs",
     .placed = {Foundation(0, 0), Foundation(0, 1), NorthWall(0, 1), NorthWall(0, -1),
                NorthWall(0, -1, 1), Stairs(0, 0)},
     .removed = {0},
     .expected = {kGone, 100, 70, kGone, kGone, kGone},
     .collapses = 2,
     .stairsLost = 1},
};

void PrintTo(const StabilityCase& c, std::ostream* out) {
    *out << c.name;
}

class StabilityTest : public testing::TestWithParam<StabilityCase> {};

TEST_P(StabilityTest, ProbesLinkAndStabilityFollows) {
    const StabilityCase& c = GetParam();
    BuildingWorld world;
    std::vector<engine::Ref<BlockInfo>> blocks;
    for (const GridSlot& slot : c.placed) blocks.push_back(world.Place(slot));
    for (int index : c.removed) {
        ASSERT_TRUE(blocks[index]) << "removed entry " << index;
        blocks[index]->DestroyBlock();
        // Gives the destruction and the collapses it sets off time to finish before the next
        // removal or the checks.
        world.Run(0.2);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!c.expected[i]) {
            EXPECT_FALSE(blocks[i]) << "entry " << i << " still stands";
            continue;
        }
        // Stops the test here, because the next line reads through the reference.
        ASSERT_TRUE(blocks[i]) << "entry " << i << " is gone";
        EXPECT_FLOAT_EQ(blocks[i]->stability, *c.expected[i]) << "entry " << i;
    }
    engine::Log& log = world.Server().GetLog();
    // Checked for each case, so a layout that leaves the count at 0 also fails if a collapse is
    // logged.
    EXPECT_EQ(log.Count("Not enough stable for: "), static_cast<std::size_t>(c.collapses));
    EXPECT_EQ(log.Count("Stairs has been destroying because prop is missing"),
              static_cast<std::size_t>(c.stairsLost));
}

INSTANTIATE_TEST_SUITE_P(Blocks, StabilityTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Probes alive together can link a ceiling and the walls it stands on both ways; with six such
// walls every round raises the values, and the spread ends at its cap.
TEST(StabilityCycleTest, AGrowingLinkCycleEndsWithALogLine) {
    BuildingWorld world;
    engine::Ref<BlockInfo> ceiling = world.Place(Ceiling(10, 10));
    for (int i = 0; i < 6; ++i) {
        // Far from the ceiling and from each other, so the cycle consists of the links made by
        // hand below.
        engine::Ref<BlockInfo> wall = world.Place(NorthWall(20 + 2 * i, 20));
        wall->stability = 70;
        // Both ends list each other, so a change on one side comes back to it. With the ratios of
        // the table above, one round multiplies the ceiling's value by 6 * 0.25 * 0.7 = 1.05; five
        // walls would give 0.875 and the values would settle.
        ceiling->currentlyConnectedTo.emplace_back(wall);
        ceiling->connectedWalls.emplace_back(wall);
        wall->currentlyConnectedTo.emplace_back(ceiling);
        wall->connectedCeilings.emplace_back(ceiling);
    }
    ceiling->CalculateStability();
    // Exactly one line: the stop is reported once for the whole spread, not once per wall.
    EXPECT_EQ(world.Server().GetLog().Count("Stability spread stopped at a link cycle: "), 1u);
    EXPECT_TRUE(std::isfinite(ceiling->stability));
}

}  // namespace
}  // namespace game::test
