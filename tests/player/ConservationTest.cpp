// Randomised swings, honest and forged, with a nearly full inventory: whatever the server
// yields ends in an inventory or on the ground as a world item, once.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;

// Units of `name` in the server's inventories and world items.
int Held(NodeCluster& nodes, const std::string& name) {
    int total = 0;
    for (const InventoryManager* inventory :
         nodes.Server().FindObjectsOfType<InventoryManager>(true))
        for (const auto& slot : inventory->slots)
            if (slot->Item() && slot->Item()->itemName == name) total += slot->amount;
    // An item on its way out is skipped, since its units may already sit in an inventory and would
    // count twice.
    for (const Item* item : nodes.Server().FindObjectsOfType<Item>(true))
        if (item->item && item->item->itemName == name && !item->GetGameObject().IsDestroying())
            total += item->amount;
    return total;
}

}  // namespace

// Works out the yields from the health the nodes lost and compares them with what inventories and
// the ground hold. Too few units means some were lost, too many means some were made twice or a
// forged amount was believed.
TEST(ConservationTest, InventoriesAndWorldItemsHoldExactlyTheServersYields) {
    NodeCluster nodes{1,
                      {Node(0, 2, 0, "Node_Tree_Pine"), Node(1, 0, 2, "Node_Stone"),
                       Node(2, -2, 0, "Node_Tree_Pine"), Node(3, 40, 0, "Node_Stone")}};
    nodes.MoveBody(0, engine::Vec3(0));
    InventoryManager& inventory = *nodes.ServerBody(0)->GetComponent<InventoryManager>();
    // A hatchet that outlasts the run, and every other ordinary slot but two taken, so that
    // gains soon fall to the ground.
    inventory.SlotAt(0)->Fill(FindItemDefinition(nodes.Server(), "Stone Hatchet"), 1, 100000, "",
                              -1);
    const Inventory_Script* apple = FindItemDefinition(nodes.Server(), "Apple");
    int free = 0, apples = 0;
    for (std::size_t i = 1; i < inventory.slots.size(); ++i) {
        InventorySlot& slot = *inventory.slots[i];
        if (slot.IsEquipment()) continue;
        // The comparison uses the count before the increment, so the first two ordinary slots stay
        // empty and each later one takes a single apple.
        if (free++ < 2) continue;
        slot.Fill(apple, 1, -1, "", -1);
        ++apples;
    }
    inventory.InventoryOneUpdate();
    nodes.Cluster().Advance(0.2);
    QuickslotInventory& hotBar = *nodes.Body(0)->GetComponent<QuickslotInventory>();
    hotBar.ClickAndSelectSlot(0);
    nodes.Cluster().Advance(0.3);

    const int wood = FindItemDefinition(nodes.Server(), "Wood")->id;
    // A fixed seed, so the generator gives the same numbers in each run.
    std::mt19937 random(7);
    MCC& phone = *nodes.Body(0)->GetComponent<MCC>();
    for (int step = 0; step < 120; ++step) {
        const auto node = static_cast<std::int32_t>(random() % 5);  // 4: past the table
        switch (random() % 4) {
            case 0:
            case 1:
                phone.GatherHit(node);
                break;
            // The first and last arguments run up to 999 and 9999, and the item is wood even when
            // the node is stone. None of this may show in the yields, which are checked against
            // the hatchet's own figures.
            case 2:
                nodes.SendRaw<MCC>(0, "CmdCheckDurability", Args(std::int32_t{0}));
                nodes.SendRaw<MCC>(0, "CmdGeherResource",
                                   Args(std::int32_t(random() % 1000), node, wood,
                                        std::int32_t(random() % 10000)));
                break;
            // Three reports in a row without the wear command that comes before the report in the
            // case above.
            default:
                for (int i = 0; i < 3; ++i)
                    nodes.SendRaw<MCC>(0, "CmdGeherResource",
                                       Args(std::int32_t{25}, node, wood, std::int32_t{10}));
        }
        // Waits of two lengths, so that reports reach the server at differing gaps.
        nodes.Cluster().Advance(random() % 2 ? MCC::ShortestSwing : 0.1);
    }
    nodes.Cluster().Advance(0.5);

    // The server's yields, from what each node lost: one toolDamage per accepted hit, the
    // emptying one multiplied.
    const GatherResources& hatchet = *nodes.ServerBody(0)
                                          ->GetComponent<QuickslotInventory>()
                                          ->HandModel(hotBar.ModelIndex("StoneHatchet"))
                                          ->GetComponent<GatherResources>();
    int yieldedWood = 0, yieldedStones = 0, hits = 0;
    for (const ResourceInfo& row : nodes.ServerNodes().resourceInfoList) {
        // If toolDamage is 25, a node left at 450 took 50 / 25 = 2 hits.
        const int taken = static_cast<int>(500 - row.currentHealth) / hatchet.toolDamage;
        hits += taken;
        // Rows 0 and 2 are the pines of the table above, rows 1 and 3 the stones.
        const bool tree = row.listIndex == 0 || row.listIndex == 2;
        const AmountWithCoef& yield = tree ? hatchet._wood : hatchet._stone;
        int gained = taken * yield.resourceAmount;
        // The emptying hit already counted once in the line above, so only the rest is added. With
        // an amount of 10 and a coefficient of 3 it gives 30 in all, 20 of them here.
        if (row.currentHealth <= 0) gained += yield.resourceAmount * (yield.lastHitCoef - 1);
        (tree ? yieldedWood : yieldedStones) += gained;
    }
    // Without accepted hits the sums below would agree at zero and prove nothing.
    ASSERT_GT(hits, 5);
    EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(3)->currentHealth, 500);  // out of reach
    EXPECT_EQ(Held(nodes, "Wood"), yieldedWood);
    EXPECT_EQ(Held(nodes, "Stones"), yieldedStones);
    // The filler must come through untouched, so no gain may have replaced an apple.
    EXPECT_EQ(Held(nodes, "Apple"), apples);
}

}  // namespace game::test
