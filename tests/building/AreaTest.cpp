#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetRegistry.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

// A foundation in cell (i, 0) reaches from x = 3i - 1.5: cells up to 8 lie within the cabinet's
// 25 m and cell 9 (25.05 m away) does not; a wall on cell 9's west edge (24.95 m) does.
constexpr engine::Vec3 kCabinet{0.45f, 0, 0};

struct AreaCase {
    std::string name;
    std::vector<GridSlot> before;  // placed before the cabinet
    std::vector<GridSlot> after;   // placed after it
    std::vector<int> removed;      // indexes into before + after, removed in one frame
    std::set<int> claimed;         // indexes held by the cabinet at the end
};

std::vector<GridSlot> Row(int from, int to) {
    std::vector<GridSlot> row;
    for (int i = from; i <= to; ++i) row.push_back(Foundation(i, 0));
    return row;
}

const std::vector<AreaCase> kCases = {
    {.name = "LinkedFoundationsBeyondTheSphereJoinWithTheirWalls",
     .before = {Foundation(8, 0), Foundation(9, 0), Foundation(10, 0), NorthWall(9, 0),
                NorthWall(10, 0)},
     .claimed = {0, 1, 2, 3, 4}},
    {.name = "AWallWithinTheSphereOnAFoundationOutsideIsClaimedAlone",
     .before = {Foundation(9, 0), EastWall(8, 0)},
     .claimed = {1}},
    {.name = "ANewBlockWithinTheRadiusIsClaimed", .after = {Foundation(8, 0)}, .claimed = {0}},
    // The cabinet's own radius: the next release walk would drop such a block again.
    {.name = "ANewBlockJustBeyondTheRadiusIsNot", .after = {Foundation(9, 0)}, .claimed = {}},
    {.name = "ANewBlockBesideAClaimedOneJoinsItsArea",
     .before = Row(6, 12),
     .after = {Foundation(13, 0), NorthWall(13, 0)},
     .claimed = {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {.name = "RemovingAFoundationInsideKeepsTheRowThatStillReachesIn",
     .before = Row(6, 12),
     .removed = {1},
     .claimed = {0, 2, 3, 4, 5, 6}},
    {.name = "RemovingTheLastFoundationInsideReleasesTheFarSide",
     .before = Row(7, 12),
     .removed = {1},
     .claimed = {0}},
    {.name = "TwoRemovalsInOneFrame", .before = Row(6, 12), .removed = {2, 4}, .claimed = {0, 1}},
};

void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.name;
}

class AreaTest : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaTest, ClaimAndReleaseFollowTheLinks) {
    const AreaCase& c = GetParam();
    BuildingWorld world;
    std::vector<engine::Ref<BlockInfo>> blocks;
    for (const GridSlot& slot : c.before) blocks.push_back(world.Place(slot));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    ASSERT_TRUE(cabinet);
    for (const GridSlot& slot : c.after) blocks.push_back(world.Place(slot));
    for (int index : c.removed) blocks[index]->DestroyBlock();
    world.Run(0.1);

    std::set<int> claimed;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockInfo* block = blocks[i].Get();
        if (!block) continue;
        const bool held = block->cabinetOwner.Get() == &cabinet->GetGameObject();
        EXPECT_EQ(block->isPrivated, held) << "entry " << i;
        EXPECT_EQ(block->ownerClientID, held ? "owner" : "") << "entry " << i;
        if (held) claimed.insert(static_cast<int>(i));
    }
    EXPECT_EQ(claimed, c.claimed);
    EXPECT_EQ(cabinet->blocksInSphere.size(), c.claimed.size());
}

INSTANTIATE_TEST_SUITE_P(Cabinets, AreaTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(CabinetTest, TheFirstCabinetKeepsItsBlocks) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    engine::Ref<BuildingAreaScript> first = world.PlaceCabinet({0, 0, 5}, "first");
    engine::Ref<BuildingAreaScript> second = world.PlaceCabinet({0, 0, -5}, "second");
    EXPECT_EQ(block->ownerClientID, "first");
    EXPECT_TRUE(second->blocksInSphere.empty());
    EXPECT_EQ(CabinetRegistry::GetCabinets(world.Server()),
              (std::vector<BuildingAreaScript*>{first.Get(), second.Get()}));
}

TEST(CabinetTest, ACabinetWaitsForItsOwnerBeforeItClaims) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    engine::GameObject* object =
        engine::NetworkServer::Of(world.Server())
            .Spawn("Deploy_Cabinet", kCabinet, engine::Identity(), {.hidden = true});
    auto* area = object->GetComponent<BuildingAreaScript>();
    world.Run(1);
    EXPECT_FALSE(block->isPrivated);
    area->ownerAccountID = "late";
    world.Run(0.1);
    EXPECT_EQ(block->ownerClientID, "late");
}

// A destroyed cabinet leaves no area behind that never pays and never decays.
TEST(CabinetTest, ADestroyedCabinetReleasesItsBlocks) {
    BuildingWorld world;
    engine::Ref<BlockInfo> block = world.Place(Foundation(0, 0));
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet(kCabinet);
    ASSERT_TRUE(block->isPrivated);
    cabinet->GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
    world.Run(0.1);
    EXPECT_FALSE(cabinet);
    EXPECT_FALSE(block->isPrivated);
    EXPECT_EQ(block->ownerClientID, "");
    EXPECT_FALSE(block->cabinetOwner);
    EXPECT_TRUE(CabinetRegistry::GetCabinets(world.Server()).empty());
}

}  // namespace
}  // namespace game::test
