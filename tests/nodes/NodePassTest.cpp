/*
 * Exercises the passes in which a client loads the nodes around its character and releases those
 * it has left. A row outlives its object: it keeps health, cool-down and height while the node is
 * unloaded, and a loaded object has to show the same values. The character must stand in place
 * before passes start, since nearness is measured from it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/world/FarmingSync.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "game/world/nodes/ResourceId.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

// Counts objects in the world instead of rows marked as spawned, so a duplicate that no row points
// to is found as well.
std::size_t NodeObjects(engine::World& world) {
    return world.FindObjectsOfType<ResourceId>(true).size();
}

}  // namespace

TEST(NodePassTest, NearMeansStrictlyUnder450InXAndZ) {
    // Nodes 0 to 3 sit on the limit or just inside it along one axis. Node 4 is near in x but
    // exactly 450 away in z, so both axes must pass. Node 5 is about 636 away in a straight line
    // and still near: the area is a square, not a circle.
    NodeCluster nodes{
        1,
        {Node(0, 450, 0), Node(1, 449.9f, 0), Node(2, 0, -450), Node(3, 0, -449.9f),
         Node(4, 449.9f, 450), Node(5, -449.9f, 449.9f, "Node_Tree_Oak"), Node(6, 2000, 2000)}};
    nodes.MoveBody(0, engine::Vec3(0, 0, 0));
    nodes.StartPasses(0);
    const bool expected[] = {false, true, false, true, false, true, false};
    ResourceHealthManager& manager = nodes.ClientNodes(0);
    for (std::int32_t index = 0; index < 7; ++index)
        EXPECT_EQ(manager.Row(index)->isSpawned, expected[index]) << "node " << index;

    // A loaded node sits where its row says and names its index.
    engine::GameObject* object = manager.Row(5)->object.Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<ResourceId>()->currentIndexInTotalResourceList, 5);
    EXPECT_EQ(object->Tag(), "Tree");
    EXPECT_NEAR(object->GetTransform().Position().x, -449.9f, 1e-3);
    // Nodes 1, 3 and 5.
    EXPECT_EQ(NodeObjects(nodes.Client(0)), 3u);
}

TEST(NodePassTest, AnEmptiedNodeIsHiddenOnEveryClientUntilItReturns) {
    NodeCluster nodes{2, {Node(0, 2, 0), Node(1, 20, 0)}};
    for (std::size_t client : {0u, 1u}) {
        nodes.MoveBody(client, engine::Vec3(0));
        nodes.StartPasses(client);
    }
    // 3 - 5 = -2, so this one hit empties the node and starts its cool-down.
    nodes.ServerNodes().Row(0)->currentHealth = 3;
    nodes.Body(0)->GetComponent<FarmingSync>()->IntermediaryMethod(0, 5);  // the empty hand's
    // Long enough for another pass to run, which must leave the cooling node hidden although its
    // row still counts as spawned.
    nodes.Cluster().Advance(ResourceHealthManager::FirstPassPause +
                            ResourceHealthManager::PassInterval + 0.2);
    for (std::size_t client : {0u, 1u}) {
        const ResourceInfo& row = *nodes.ClientNodes(client).Row(0);
        ASSERT_TRUE(row.isSpawned);
        EXPECT_FALSE(row.object->ActiveSelf()) << "client " << client;
        EXPECT_FLOAT_EQ(row.resourceHealth->health, -2);
        EXPECT_TRUE(nodes.ClientNodes(client).Row(1)->object->ActiveSelf());
    }
    nodes.Cluster().Advance(ResourceHealthManager::CoolDownSeconds + 1);
    for (std::size_t client : {0u, 1u}) {
        const ResourceInfo& row = *nodes.ClientNodes(client).Row(0);
        EXPECT_TRUE(row.object->ActiveSelf()) << "client " << client;
        EXPECT_FLOAT_EQ(row.resourceHealth->health, 500);
    }
}

TEST(NodePassTest, LeavingReleasesAndReturningReloadsWithTheLastHealth) {
    NodeCluster nodes{1, {Node(0, 2, 0)}};
    nodes.MoveBody(0, engine::Vec3(0));
    nodes.StartPasses(0);
    // The empty hand's damage to a node.
    nodes.Body(0)->GetComponent<FarmingSync>()->IntermediaryMethod(0, 5);
    nodes.Cluster().Advance(0.3);

    // Far beyond 450, so the next pass releases the node; the row keeps its 500 - 5 = 495.
    nodes.MoveBody(0, engine::Vec3(1000, 0, 0));
    nodes.Cluster().Advance(ResourceHealthManager::FirstPassPause + 1);
    EXPECT_FALSE(nodes.ClientNodes(0).Row(0)->isSpawned);
    EXPECT_EQ(NodeObjects(nodes.Client(0)), 0u);

    nodes.MoveBody(0, engine::Vec3(0));
    nodes.Cluster().Advance(1.5);
    const ResourceInfo& row = *nodes.ClientNodes(0).Row(0);
    ASSERT_TRUE(row.isSpawned);
    // The object is a new one, so 495 can only have come from the row; a fresh start would show
    // 500.
    EXPECT_FLOAT_EQ(row.resourceHealth->health, 495);
}

TEST(NodePassTest, AHeightChangeMovesTheLoadedNodeOnTheClients) {
    NodeCluster nodes{1, {Node(0, 2, 0, "Node_Tree_Birch")}};
    nodes.MoveBody(0, engine::Vec3(0));
    nodes.StartPasses(0);
    nodes.ServerNodes().SendResourceY(0, -1000);
    nodes.Cluster().Advance(0.2);
    const ResourceInfo& row = *nodes.ClientNodes(0).Row(0);
    // Both have to move: the object for what is seen now, the row for the place where a later load
    // puts the node.
    EXPECT_FLOAT_EQ(row.resourcePosition.y, -1000);
    EXPECT_EQ(row.object->GetTransform().Position(), engine::Vec3(2, -1000, 0));

    // Only the server sends it.
    nodes.ClientNodes(0).SendResourceY(0, 7);
    nodes.Cluster().Advance(0.2);
    // The server's own row stays at 0 even after its send of -1000 above; the change is applied to
    // the clients' rows.
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->resourcePosition.y, 0);
    EXPECT_FLOAT_EQ(row.resourcePosition.y, -1000);
}

TEST(NodePassTest, APassNeverStartsASecondLoadOfANodeStillLoading) {
    NodeCluster nodes{1, {Node(0, 2, 0), Node(1, 5, 5)}};
    nodes.MoveBody(0, engine::Vec3(0));
    ResourceHealthManager& manager = nodes.ClientNodes(0);
    // The passes are called by hand here instead of through StartPasses, so the character they
    // measure from has to be set first.
    manager.targetCharacter = nodes.Body(0);
    manager.UpdatePass();
    // No time has passed since the first call, so both nodes are still loading when this pass
    // meets them. The third pass, half a second later, meets them loaded.
    manager.UpdatePass();
    nodes.Cluster().Advance(0.5);
    manager.UpdatePass();
    nodes.Cluster().Advance(0.5);
    EXPECT_EQ(NodeObjects(nodes.Client(0)), 2u);
    EXPECT_EQ(manager.LoadedCount(), 2u);
}

}  // namespace game::test
