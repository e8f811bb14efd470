/*
 * Tests how node health is gathered into lists by id and how a tree's entry recovers after a
 * respawn. A HealthCollector reads the nodes of the world and fills both its own list and that of
 * the TreesHealthCollector beside it. Everything runs in a single server world without a network,
 * and time passes only where a test runs the world.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/world/nodes/HealthCollector.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "game/world/nodes/TreesHealthCollector.hpp"
#include "game/world/nodes/UniqueIdGenerator.hpp"

namespace game::test {

namespace {

struct NodeDataTest : ::testing::Test {
    engine::World world{engine::World::Role::Server, {.logEcho = false, .logCapture = true}};

    // Returns the id component because the tests assign ids through it; the health stays reachable
    // on the same object.
    UniqueIdGenerator& NodeWithHealth(float startHealth) {
        engine::GameObject& node = world.CreateObject("Node");
        node.AddComponent<ResourceHealth>().startHealth = startHealth;
        return node.AddComponent<UniqueIdGenerator>();
    }
};

}  // namespace

TEST_F(NodeDataTest, TheCollectorFillsEachEntryFromTheNodeWithThatId) {
    UniqueIdGenerator& a = NodeWithHealth(100);
    UniqueIdGenerator& b = NodeWithHealth(200);
    UniqueIdGenerator& c = NodeWithHealth(300);
    UniqueIdGenerator& stray = NodeWithHealth(400);
    // Ids in another order than the objects were made; the first id is 0.
    c.Reset();
    a.Reset();
    b.Reset();
    EXPECT_EQ(c.objId, 0);
    EXPECT_EQ(UniqueIdGenerator::LastAssignedId(world), 2);
    // Four nodes give four entries, with ids 0 to 3. Id 9 lies outside them, so the fourth entry
    // stays empty and the log names the id.
    stray.objId = 9;

    engine::GameObject& holder = world.CreateObject("Collector", nullptr, false);
    auto& trees = holder.AddComponent<TreesHealthCollector>();
    // The 7 is there beforehand to show that the collector appends to this list and does not
    // replace it.
    trees.healthDataList = {7};
    auto& collector = holder.AddComponent<HealthCollector>();
    // Collecting happens on activation, so both components and the nodes must be in place before
    // this.
    holder.SetActive(true);

    ASSERT_EQ(collector.healthDataList.size(), 4u);
    const float expected[] = {300, 100, 200, 0};
    for (std::int32_t id = 0; id < 4; ++id) {
        EXPECT_EQ(collector.healthDataList[std::size_t(id)].objId, id == 3 ? 0 : id);
        EXPECT_FLOAT_EQ(collector.healthDataList[std::size_t(id)].health, expected[id]);
    }
    EXPECT_EQ(trees.healthDataList, (std::vector<float>{7, 300, 100, 200, 0}));
    EXPECT_TRUE(world.GetLog().Contains("id 9"));
}

TEST_F(NodeDataTest, ARespawningTreeHolds10000For300SecondsThenItsStartHealth) {
    auto& trees = world.CreateObject("Trees").AddComponent<TreesHealthCollector>();
    trees.healthDataList = {50, 60};
    trees.startHealthDataList = {500, 700};
    trees.RespawnTreeHealth(1);
    trees.RespawnTreeHealth(2);  // past the lists: nothing
    EXPECT_EQ(trees.healthDataList, (std::vector<float>{50, 10000}));
    // Stops one second before the respawn ends; the two seconds below carry it past the end, and
    // entry 1 takes its start health of 700.
    world.Run(TreesHealthCollector::RespawnSeconds - 1, 0.25);
    EXPECT_FLOAT_EQ(trees.healthDataList[1], 10000);
    world.Run(2, 0.25);
    EXPECT_EQ(trees.healthDataList, (std::vector<float>{50, 700}));
}

}  // namespace game::test
