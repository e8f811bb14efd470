#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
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

namespace game::test {
namespace {

// The blocks a fresh release walk keeps: those linked, through foundations, walls and ceilings,
// to a block within the cabinet's sphere.
std::set<const BlockInfo*> Reached(engine::World& world, const BuildingAreaScript& cabinet) {
    std::vector<engine::Collider*> found(4096);
    found.resize(engine::PhysicsWorld::Of(world).OverlapSphere(
        cabinet.GetTransform().Position(), cabinet.sphereRadius, found, cabinet.targetLayer));
    std::vector<const BlockInfo*> work;
    for (engine::Collider* collider : found)
        if (const auto* block = collider->GetGameObject().GetComponent<BlockInfo>())
            work.push_back(block);
    std::set<const BlockInfo*> reached;
    while (!work.empty()) {
        const BlockInfo* block = work.back();
        work.pop_back();
        if (!reached.insert(block).second) continue;
        for (const auto* list :
             {&block->connectedBases, &block->connectedWalls, &block->connectedCeilings})
            for (const auto& link : *list)
                if (link) work.push_back(link.Get());
    }
    return reached;
}

std::set<const BlockInfo*> Claimed(const BuildingAreaScript& cabinet) {
    std::set<const BlockInfo*> claimed;
    for (const auto& link : cabinet.blocksInSphere)
        if (link) claimed.insert(link.Get());
    return claimed;
}

// The cabinet's daily costs of wood, stone and metal, as the half-hourly checks read them.
std::array<std::int32_t, 3> KeptCosts(BuildingAreaScript& cabinet) {
    cabinet.ScarcityCheckWood();
    cabinet.ScarcityCheckStone();
    cabinet.ScarcityCheckMetal();
    return {cabinet.woodMaintenanceCost, cabinet.stoneMaintenanceCost,
            cabinet.metalMaintenanceCost};
}

std::array<std::int32_t, 3> CountedCosts(const BuildingAreaScript& cabinet) {
    std::array<std::int32_t, 3> costs{};
    for (const BlockInfo* block : Claimed(cabinet))
        for (std::size_t i = 0; i < costs.size(); ++i)
            if (block->maintenanceCost.item == cabinet.maintenanceResources[i])
                costs[i] += block->maintenanceCost.amount;
    return costs;
}

class AreaRandomTest : public testing::TestWithParam<unsigned> {};

// After every removal the area is what it was, cut to what a fresh walk reaches; after every
// placement it holds at least what it held; the daily costs always equal a fresh count.
TEST_P(AreaRandomTest, TheAreaFollowsBuildsAndRemovals) {
    BuildingWorld world;
    std::mt19937 random(GetParam());
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet({0.45f, 0, 0});
    std::vector<engine::Ref<BlockInfo>> placed;
    for (int step = 0; step < 60; ++step) {
        const std::set<const BlockInfo*> before = Claimed(*cabinet);
        std::vector<engine::Ref<BlockInfo>> live;
        for (const auto& block : placed)
            if (block) live.push_back(block);
        const unsigned kind = random() % 6;
        if (!live.empty() && kind == 0) {
            // An upgrade's new upkeep, sometimes in an item that is no upkeep material.
            BlockInfo* block = live[random() % live.size()].Get();
            const std::size_t material = random() % 4;
            block->SetMaintenanceCost({material < 3 ? cabinet->maintenanceResources[material] : 999,
                                       static_cast<std::int32_t>(random() % 100)});
        } else if (!live.empty() && kind < 3) {
            const int count = 1 + static_cast<int>(random() % 2);
            std::set<const BlockInfo*> removed;
            for (int k = 0; k < count; ++k) {
                BlockInfo* block = live[random() % live.size()].Get();
                removed.insert(block);
                block->DestroyBlock();
            }
            world.Run(0.1);
            const std::set<const BlockInfo*> reached = Reached(world.Server(), *cabinet);
            std::set<const BlockInfo*> expected;
            for (const BlockInfo* block : before)
                if (!removed.contains(block) && reached.contains(block)) expected.insert(block);
            // Blocks that fell with what was removed are gone too.
            std::erase_if(expected, [&](const BlockInfo* block) {
                return std::none_of(live.begin(), live.end(),
                                    [&](const auto& ref) { return ref.Get() == block; });
            });
            EXPECT_EQ(Claimed(*cabinet), expected) << "step " << step;
        } else {
            const int i = 4 + static_cast<int>(random() % 10);
            const int j = static_cast<int>(random() % 3) - 1;
            placed.push_back(world.Place(random() % 3 ? Foundation(i, j) : NorthWall(i, j)));
            const std::set<const BlockInfo*> after = Claimed(*cabinet);
            EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
                << "step " << step;
        }
        for (const auto& block : placed)
            if (block) {
                EXPECT_EQ(block->isPrivated, cabinet->Holds(*block)) << "step " << step;
            }
        EXPECT_EQ(KeptCosts(*cabinet), CountedCosts(*cabinet)) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AreaRandomTest, testing::Values(1u, 2u, 3u));

// Claim and release walk on worklists: a row far longer than any call stack would allow.
TEST(AreaRowTest, ALongRowIsClaimedAndReleased) {
    constexpr int kRow = 10000;
    BuildingWorld world;
    std::vector<engine::Ref<BlockInfo>> row;
    row.reserve(kRow);
    for (int i = 0; i < kRow; ++i) {
        const GridSlot slot = Foundation(i, 0);
        row.emplace_back(engine::NetworkServer::Of(world.Server())
                             .Spawn(slot.key, slot.position, engine::Identity(), {.hidden = true})
                             ->GetComponent<BlockInfo>());
    }
    world.Run(3.2);
    engine::Ref<BuildingAreaScript> cabinet = world.PlaceCabinet({-3, 0, 0});
    EXPECT_EQ(cabinet->blocksInSphere.size(), static_cast<std::size_t>(kRow));
    EXPECT_TRUE(row.back()->isPrivated);
    // Cells 0 to 7 lie within the sphere; without cell 7 the rest reaches no block inside.
    row[7]->DestroyBlock();
    world.Run(0.1);
    EXPECT_EQ(cabinet->blocksInSphere.size(), 7u);
    EXPECT_FALSE(row.back()->isPrivated);
    EXPECT_EQ(row.back()->ownerClientID, "");
}

}  // namespace
}  // namespace game::test
