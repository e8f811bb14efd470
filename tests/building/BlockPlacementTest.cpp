// Block requests judged by the server on the shipped character, tables and templates: the wood
// each block costs, taken only when it spawns, and the poses, areas and supports it refuses.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/building/BuildingSystem.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Existing {
    std::string key;
    engine::Vec3 at;
    std::string owner;
};

struct BlockCase {
    std::string what;
    std::vector<Existing> around;
    std::vector<std::pair<std::string, int>> wood;
    std::string name;
    engine::Vec3 at;
    float yaw;
    bool placed;
    int woodLeft;
    std::string notice;  // "" = none
};

// A foundation at (3, 0.5, 0) stands on the ground with its top at y = 1; a wall's request pose
// is its bottom on that top, at the foundation's north edge.
const Existing kFoundation{"Block_Foundation", {3, 0.5f, 0}, ""};
constexpr engine::Vec3 kNorthEdge{3, 1, 1.5f};
// A wall standing on that edge: its top is at y = 4, and the ceilings beside it snap to its
// points 1.3 (triangles) and 1.5 (squares) from it.
const Existing kNorthWall{"Block_Wall", {3, 2.5f, 1.5f}, ""};

const std::vector<BlockCase> kCases = {
    {"a foundation costs 100", {}, {{"Wood", 100}}, "Foundation", {3, 0.5f, 0}, 0, true, 0, ""},
    {"a triangle foundation costs 100",
     {},
     {{"Wood", 150}},
     "TriangleFoundation",
     {3, 0.5f, 0},
     90,
     true,
     50,
     ""},
    {"a half wall costs 50",
     {kFoundation},
     {{"Wood", 50}},
     "Wall_half",
     kNorthEdge,
     0,
     true,
     0,
     ""},
    {"a door frame costs 50",
     {kFoundation},
     {{"Wood", 60}},
     "DoorFrame",
     kNorthEdge,
     0,
     true,
     10,
     ""},
    {"a wall costs 100", {kFoundation}, {{"Wood", 100}}, "Wall", kNorthEdge, 0, true, 0, ""},
    {"a wall on a foundation but off its edges",
     {kFoundation},
     {{"Wood", 100}},
     "Wall",
     {3, 1, 0.5f},
     0,
     false,
     100,
     "Block placement blocked"},
    {"a wall on a wall's top",
     {kFoundation, kNorthWall},
     {{"Wood", 100}},
     "Wall",
     {3, 4, 1.5f},
     0,
     true,
     0,
     ""},
    {"a ceiling at a wall's point's first child",
     {kFoundation, kNorthWall},
     {{"Wood", 100}},
     "Ceiling",
     {3, 4.05f, 0},
     0,
     true,
     0,
     ""},
    {"a triangle ceiling at a wall's point",
     {kFoundation, kNorthWall},
     {{"Wood", 100}},
     "TriangleCeiling",
     {3, 4.05f, 0.2f},
     0,
     true,
     0,
     ""},
    {"a ceiling beside a wall but off its points",
     {kFoundation, kNorthWall},
     {{"Wood", 100}},
     "Ceiling",
     {3.6f, 4.05f, 0},
     0,
     false,
     100,
     "Block placement blocked"},
    {"stairs on a foundation's middle",
     {kFoundation},
     {{"Wood", 100}},
     "Stairs",
     {3, 1, 0},
     0,
     true,
     0,
     ""},
    {"stairs off a foundation's middle",
     {kFoundation},
     {{"Wood", 100}},
     "Stairs",
     {3, 1, 0.6f},
     0,
     false,
     100,
     "Block placement blocked"},
    {"a NaN yaw is dropped", {}, {{"Wood", 100}}, "Foundation", {3, 0.5f, 0}, kNaN, false, 100, ""},
    {"an unknown block is dropped", {}, {{"Wood", 100}}, "Castle", {3, 0.5f, 0}, 0, false, 100, ""},
};

TEST(BlockPlacementTest, TheServerChargesAndRefusesByItsOwnChecks) {
    for (const BlockCase& c : kCases) {
        SCOPED_TRACE(c.what);
        PlaceCluster cluster;
        for (const Existing& e : c.around) cluster.SpawnBlock(e.key, e.at, 0, e.owner);
        const std::size_t before = cluster.Blocks().size();
        cluster.SetSlots(c.wood);
        cluster.RequestBlock(c.name, c.at, c.yaw);
        EXPECT_EQ(cluster.Blocks().size(), before + (c.placed ? 1 : 0));
        EXPECT_EQ(cluster.Held("Wood"), c.woodLeft);
        const std::vector<std::string> notices = cluster.Notices();
        if (c.notice.empty())
            EXPECT_TRUE(std::find(notices.begin(), notices.end(), "Block placement blocked") ==
                        notices.end());
        else
            EXPECT_NE(std::find(notices.begin(), notices.end(), c.notice), notices.end());
    }
}

TEST(BlockPlacementTest, AWallStandsWhereItsPreviewShowedIt) {
    PlaceCluster cluster;
    cluster.SpawnBlock("Block_Foundation", {3, 0.5f, 0});
    cluster.SetSlots({{"Wood", 100}});
    cluster.RequestBlock("Wall", kNorthEdge, 90);
    for (BlockInfo* block : cluster.Blocks())
        if (block->GetGameObject().CompareTag("Wall")) {
            const engine::Vec3 centre = block->GetTransform().Position();
            EXPECT_NEAR(centre.y, 2.5f, 1e-4f);  // the preview's bottom plus half the wall
            EXPECT_NEAR(centre.z, 1.5f, 1e-4f);
            return;
        }
    ADD_FAILURE() << "no wall placed";
}

TEST(BlockPlacementTest, ABlockReachesBothPhonesAndTwinRequestsPayOnce) {
    PlaceCluster cluster(2);
    cluster.SetSlots({{"Wood", 300}});
    for (int twin = 0; twin < 2; ++twin)
        cluster.Send<BuildingSystem>("CmdRequestToPlaceBlock",
                                     Args(std::string("Foundation"), 3.f, 0.5f, 0.f, 0.f));
    cluster.Run(1);
    ASSERT_EQ(cluster.Blocks().size(), 1u);
    EXPECT_EQ(cluster.Held("Wood"), 200);
    const std::uint32_t id = PlaceCluster::Id(cluster.Blocks()[0]->GetGameObject());
    EXPECT_TRUE(cluster.PhoneSees(id, 0));
    EXPECT_TRUE(cluster.PhoneSees(id, 1));
}

// A burst of requests at free cells: a few are tested at once, and each pays when it spawns,
// so the wood for two places two.
TEST(BlockPlacementTest, ABurstPlacesWhatTheWoodPays) {
    PlaceCluster cluster;
    cluster.SetSlots({{"Wood", 250}});
    for (int i = 0; i < 8; ++i)
        cluster.Send<BuildingSystem>(
            "CmdRequestToPlaceBlock",
            Args(std::string("Foundation"), 3.f * (i % 3 - 1), 0.5f, 3.f * (i / 3) + 3, 0.f));
    cluster.Run(1);
    EXPECT_EQ(cluster.Blocks().size(), 2u);
    EXPECT_EQ(cluster.Held("Wood"), 50);
}

}  // namespace
}  // namespace game::test
