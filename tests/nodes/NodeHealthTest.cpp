/*
 * Follows a hit from one client's FarmingSync to the server's node rows and back to the rows of
 * both clients. The server's table decides: it refuses bad hits, starts the cool-down and restores
 * the health, and a client that joins late is given the current state. Messages need simulated
 * time to travel, so each action is followed by an Advance before anything is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/world/FarmingSync.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

FarmingSync& Farming(NodeCluster& nodes, std::size_t client) {
    return *nodes.Body(client)->GetComponent<FarmingSync>();
}

// Two nodes near the origin, one far away; both clients' characters stand at the origin, the
// first holding a stone hatchet.
struct NodeHealthTest : ::testing::Test {
    NodeCluster nodes{2, {Node(0, 2, 0), Node(1, 0, 3, "Node_Tree_Pine"), Node(2, 300, 0)}};

    void SetUp() override {
        nodes.MoveBody(0, engine::Vec3(0));
        nodes.MoveBody(1, engine::Vec3(0));
        // The item is put into the server's inventory, and the Advance after it lets the client
        // learn of it. Only then can the client pick the slot, and the second Advance carries that
        // choice back before a test hits anything.
        InventoryManager& inventory = *nodes.ServerBody(0)->GetComponent<InventoryManager>();
        inventory.SlotAt(0)->Fill(FindItemDefinition(nodes.Server(), "Stone Hatchet"), 1, 150, "",
                                  -1);
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);
        QuickslotInventory& hotBar = *nodes.Body(0)->GetComponent<QuickslotInventory>();
        hotBar.currentSlot = hotBar.HotBarSlot(0);
        hotBar.CheckItemInHand();
        nodes.Cluster().Advance(0.2);
    }
    // What the hatchet does to a node.
    int HatchetDamage() {
        const QuickslotInventory& hotBar = *nodes.ServerBody(0)->GetComponent<QuickslotInventory>();
        return hotBar.HandModel(hotBar.ModelIndex("StoneHatchet"))
            ->GetComponent<GatherResources>()
            ->toolDamage;
    }
    // Sent from client 0, the one with the hatchet. The 0.2 seconds cover the way to the server
    // and out to both clients.
    void Hit(std::int32_t index, std::int32_t damage) {
        Farming(nodes, 0).IntermediaryMethod(index, damage);
        nodes.Cluster().Advance(0.2);
    }
    // Both clients hold node `index` with this health and cool-down.
    void ExpectOnClients(std::int32_t index, float health, bool coolDown) {
        for (std::size_t client : {0u, 1u}) {
            const ResourceInfo* row = nodes.ClientNodes(client).Row(index);
            EXPECT_FLOAT_EQ(row->currentHealth, health) << "client " << client;
            EXPECT_EQ(row->inCoolDown, coolDown) << "client " << client;
        }
    }
};

}  // namespace

TEST_F(NodeHealthTest, AHitLowersHealthOnEveryClient) {
    Hit(0, 20);
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, 480);
    ExpectOnClients(0, 480, false);
}

TEST_F(NodeHealthTest, AnEmptiedNodeCoolsDownAndReturnsWith500) {
    // Written straight into the server's row, so the clients hear of it only through the hit: 15 -
    // 25 = -10. Health is not clamped at zero.
    nodes.ServerNodes().Row(0)->currentHealth = 15;
    Hit(0, 25);
    ExpectOnClients(0, -10, true);
    // Hits while cooling change nothing and send nothing.
    nodes.ClientNodes(1).Row(0)->currentHealth = 123;
    Hit(0, 25);
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, -10);
    EXPECT_FLOAT_EQ(nodes.ClientNodes(1).Row(0)->currentHealth, 123);

    // The two hits have already used about 0.4 seconds, so this stops a little under 5 seconds
    // before the node returns, and the next 10 seconds go past that moment.
    nodes.Cluster().Advance(ResourceHealthManager::CoolDownSeconds - 5);
    EXPECT_TRUE(nodes.ServerNodes().Row(0)->inCoolDown);
    nodes.Cluster().Advance(10);
    EXPECT_FALSE(nodes.ServerNodes().Row(0)->inCoolDown);
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, 500);
    ExpectOnClients(0, 500, false);
}

TEST_F(NodeHealthTest, AJoiningClientGetsEveryNodesState) {
    nodes.ServerNodes().Row(0)->currentHealth = 10;
    // 10 - 25 = -15 empties node 0, and 500 - 7 = 493 leaves node 1 standing. Both happen before
    // the third client exists, so it can only know them from its join state.
    Hit(0, 25);
    Hit(1, 7);
    const std::size_t late = nodes.AddClient();
    nodes.Cluster().Advance(0.2);
    const ResourceHealthManager& manager = nodes.ClientNodes(late);
    ASSERT_EQ(manager.resourceInfoList.size(), 3u);
    EXPECT_TRUE(manager.resourceInfoList[0].inCoolDown);
    EXPECT_FLOAT_EQ(manager.resourceInfoList[0].currentHealth, -15);
    EXPECT_FLOAT_EQ(manager.resourceInfoList[1].currentHealth, 493);
    EXPECT_FALSE(manager.resourceInfoList[1].inCoolDown);
    EXPECT_FLOAT_EQ(manager.resourceInfoList[2].currentHealth, 500);
}

TEST_F(NodeHealthTest, RefusedHitsChangeNothing) {
    struct Case {
        const char* what;
        std::int32_t index;
        std::int32_t damage;
    };
    // Read from the tool's model, so the limit follows the tool's data; most + 1 is the smallest
    // damage that is too much.
    const int most = HatchetDamage();
    const Case cases[] = {
        {"zero damage", 0, 0},
        {"negative damage", 0, -50},
        {"more than the held hatchet does", 0, most + 1},
        {"out of reach", 2, 10},
        {"index past the table", 3, 10},
        {"negative index", -1, 10},
    };
    for (const Case& hit : cases) {
        Hit(hit.index, hit.damage);
        // Looks at the whole table after each case, so a hit that lands on the wrong row shows up
        // too.
        for (const ResourceInfo& row : nodes.ServerNodes().resourceInfoList)
            EXPECT_FLOAT_EQ(row.currentHealth, 500) << hit.what;
    }
    // The limit itself is accepted, which also proves that the refusals above did not come from a
    // hit path that fails for everything.
    Hit(0, most);
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, 500.0f - most);
}

}  // namespace game::test
