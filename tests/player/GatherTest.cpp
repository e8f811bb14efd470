// Gathering swings end to end on the shipped character: the wear of the tool, the server's own
// yield, the notice, the node's health on every client, and forged swings that gain nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/nodes/NodeCluster.hpp"
#include "tests/player/HeldItemViews.hpp"

namespace game::test {

namespace {

using MCC = MobileCharacterController;

// A tree beside the character, one out of reach; a hatchet in hot-bar slot 0, a rock in slot
// 1, an apple in the first backpack slot.
struct GatherTest : ::testing::Test {
    NodeCluster nodes{2, {Node(0, 2, 0, "Node_Tree_Pine"), Node(1, 30, 0, "Node_Tree_Pine")}};

    // The notice board is made on client 0 alone, since LastNotice reads that phone. Fill has to
    // run before Select, because the owner can only take out a hatchet that has already reached
    // its own copy of the inventory.
    void SetUp() override {
        nodes.Client(0).CreateObject("HUDMessage").AddComponent<HUDMessage>();
        nodes.MoveBody(0, engine::Vec3(0));
        nodes.MoveBody(1, engine::Vec3(0));
        Fill();
        Select(0);
    }
    engine::World& Server() { return nodes.Server(); }
    // This is the server's copy, so the amounts and durabilities checked below are the server's
    // and not what a phone believes.
    InventoryManager& Inventory() { return *nodes.ServerBody(0)->GetComponent<InventoryManager>(); }
    QuickslotInventory& HotBar(engine::GameObject* body) {
        return *body->GetComponent<QuickslotInventory>();
    }
    // The definition is dereferenced unchecked, so the name must be in the item table.
    int Id(const char* name) { return FindItemDefinition(Server(), name)->id; }
    int Model(const char* name) { return HotBar(nodes.ServerBody(0)).ModelIndex(name); }
    // Brings the server's inventory back to a known state, whatever a former case gained or wore
    // out. The slots are written directly, so InventoryOneUpdate and the 0.2 s after it are what
    // bring the new contents to the owner.
    void Fill() {
        InventoryManager& inventory = Inventory();
        for (const auto& slot : inventory.slots) slot->Clear();
        inventory.SlotAt(0)->Fill(FindItemDefinition(Server(), "Stone Hatchet"), 1, 150, "", -1);
        inventory.SlotAt(1)->Fill(FindItemDefinition(Server(), "Rock"), 1, 50, "", -1);
        inventory.SlotAt(6)->Fill(FindItemDefinition(Server(), "Apple"), 3, -1, "", -1);
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);
    }
    // The owner taps hot-bar slot `index`.
    void Select(int index) {
        // Sets the selection by hand and leaves the rest to CheckItemInHand, which shows the model
        // on the phone and reports it. The 0.2 s let the server take it over before a test swings.
        QuickslotInventory& hotBar = HotBar(nodes.Body(0));
        hotBar.currentSlot = hotBar.HotBarSlot(index);
        hotBar.currentSlotIndex = index;
        hotBar.CheckItemInHand();
        nodes.Cluster().Advance(0.2);
    }
    // Counts over all slots of the server's inventory, so a test need not know where the gathered
    // units landed.
    int Amount(const char* item) { return AmountIn(Inventory(), item); }
    std::string LastNotice() { return LastNoticeOn(nodes.Client(0)); }
};

}  // namespace

// Swings until the tree is empty and follows the running total, the notice and the wear after each
// hit, then swings once more at the emptied tree.
TEST_F(GatherTest, HatchetSwingsWearTheToolAndFellTheTree) {
    const GatherResources& hatchet = *HotBar(nodes.ServerBody(0))
                                          .HandModel(Model("StoneHatchet"))
                                          ->GetComponent<GatherResources>();
    // A precondition: the server grants wood only while the model it shows matches the swung tool,
    // so a wrong model here would make the later failures misleading.
    ASSERT_EQ(HotBar(nodes.ServerBody(0)).ActiveModelIndex(), Model("StoneHatchet"));
    // The number of hits that empties a full tree. A health of 500 and a damage of 25, for
    // example, give 20 hits.
    const int hits = static_cast<int>(ResourceHealthManager::ReturnHealth) / hatchet.toolDamage;
    int wood = 0;
    for (int hit = 1; hit <= hits; ++hit) {
        nodes.Body(0)->GetComponent<MCC>()->GatherHit(0);
        // Waiting out the shortest swing between hits matters, because a second hit within the
        // same swing gains nothing.
        nodes.Cluster().Advance(MCC::ShortestSwing);
        // The hit that empties the tree pays lastHitCoef times the normal amount, so the last
        // round expects a larger gain and a larger number in the notice.
        const int gain =
            hatchet._wood.resourceAmount * (hit == hits ? hatchet._wood.lastHitCoef : 1);
        wood += gain;
        ASSERT_EQ(Amount("Wood"), wood) << "hit " << hit;
        EXPECT_EQ(LastNotice(), "+Wood(" + std::to_string(gain) + ")") << "hit " << hit;
        // A hit costs one point of durability, so the hatchet stands at 149 after the first hit
        // and at 148 after the second.
        EXPECT_EQ(Inventory().SlotAt(0)->durability, 150 - hit);
    }
    // The owner's copy holds what the server pushed; the emptied tree cools down everywhere.
    const InventorySlot* phoneWood = nodes.Body(0)->GetComponent<InventoryManager>()->SlotAt(2);
    // Slots 0 and 1 hold the hatchet and the rock, so the wood goes to slot 2, the first free one.
    ASSERT_TRUE(phoneWood->Item());
    EXPECT_EQ(phoneWood->amount, wood);
    for (std::size_t client : {0u, 1u}) EXPECT_TRUE(nodes.ClientNodes(client).Row(0)->inCoolDown);
    // A swing at the emptied tree still wears the tool and gains nothing.
    nodes.Body(0)->GetComponent<MCC>()->GatherHit(0);
    nodes.Cluster().Advance(MCC::ShortestSwing);
    EXPECT_EQ(Amount("Wood"), wood);
    EXPECT_EQ(Inventory().SlotAt(0)->durability, 150 - hits - 1);
}

// With one point left, the swing uses up the hatchet before the yield is settled. The tool has to
// vanish from the inventory and the 10 wood must arrive all the same.
TEST_F(GatherTest, ABreakingHitStillGathers) {
    Inventory().SlotAt(0)->durability = 1;
    nodes.Body(0)->GetComponent<MCC>()->GatherHit(0);
    nodes.Cluster().Advance(MCC::ShortestSwing);
    EXPECT_EQ(Amount("Stone Hatchet"), 0);
    EXPECT_EQ(Amount("Wood"), 10);
    // The owner's hand is empty again.
    EXPECT_EQ(HotBar(nodes.Body(0)).ActiveModelIndex(), 0);
}

// Sends the commands directly, past the owner's own code, with values an honest phone would not
// send. What counts is that the server's yield, damage and wear come from its own data.
TEST_F(GatherTest, ForgedSwingsGainOnlyWhatTheServerAllows) {
    struct Step {
        const char* call;  // "check", "gather" or "hand"
        // For "check", a is the inventory slot. For "gather" they are damage, node index, item id
        // and amount, in that order. For "hand", a is the model index.
        int a = 0, b = 0, c = 0, d = 0;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int wood;        // gained
        float health;    // of the tree afterwards
        int durability;  // of the hatchet afterwards
    };
    const int wood = Id("Wood");
    const int stones = Id("Stones");
    // A check of slot 0 costs the hatchet one point even if nothing is gained, hence 149 for the
    // node out of reach. Two checks cost two points, hence 148, yet only one gather pays. Checks
    // of slots 2, 6 and 99 swing nothing, so the hatchet keeps its 150. Claimed damage, item and
    // amount change nothing: 9999 still gives 10 wood and takes 25 health.
    const Case cases[] = {
        {"an honest swing", {{"check", 0}, {"gather", 25, 0, wood, 10}}, 10, 475, 149},
        {"amount 9999", {{"check", 0}, {"gather", 25, 0, wood, 9999}}, 10, 475, 149},
        {"damage and item of another kind",
         {{"check", 0}, {"gather", 9999, 0, stones, 10}},
         10,
         475,
         149},
        {"the node out of reach", {{"check", 0}, {"gather", 25, 1, wood, 10}}, 0, 500, 149},
        {"an index past the table", {{"check", 0}, {"gather", 25, 2, wood, 10}}, 0, 500, 149},
        {"a negative index", {{"check", 0}, {"gather", 25, -1, wood, 10}}, 0, 500, 149},
        {"two hits in one swing",
         {{"check", 0}, {"gather", 25, 0, wood, 10}, {"check", 0}, {"gather", 25, 0, wood, 10}},
         10,
         475,
         148},
        {"an empty hot-bar slot", {{"check", 2}, {"gather", 25, 0, wood, 10}}, 0, 500, 150},
        {"a backpack slot", {{"check", 6}, {"gather", 25, 0, wood, 10}}, 0, 500, 150},
        {"a slot past the list", {{"check", 99}, {"gather", 25, 0, wood, 10}}, 0, 500, 150},
        {"a model the hot bar does not hold",
         {{"hand", Model("StonePickaxe")}, {"check", 0}, {"gather", 25, 0, wood, 10}},
         10,
         475,
         149},
        {"the swing's item is not the model shown",
         {{"hand", Model("Rock")}, {"check", 0}, {"gather", 25, 0, wood, 10}},
         0,
         500,
         149},
        {"no swing at all", {{"gather", 25, 0, wood, 10}}, 0, 500, 150},
    };
    for (const Case& c : cases) {
        Fill();
        // The health is put back because a paying case leaves the tree at 475, and the expected
        // values count from 500.
        nodes.ServerNodes().Row(0)->currentHealth = 500;
        // Drops the swing a former case may have left open. Without this the last case, which
        // gathers with no check before it, could be paid for an older swing.
        HotBar(nodes.ServerBody(0)).swingItem = nullptr;
        // The hatchet is shown again because a case may have switched the model; the one before
        // the last leaves the rock in hand.
        nodes.SendRaw<ItemInHandSync>(0, "CmdSyncItemInHand", Args(Model("StoneHatchet")));
        // Delivers the model change and puts a full second between the cases, so that the timing
        // of one does not reach into the next.
        nodes.Cluster().Advance(1);
        // The steps go out with no time between them, which is what puts both hits of the double
        // case inside one swing.
        for (const Step& step : c.steps) {
            const std::string call = step.call;
            if (call == "check")
                nodes.SendRaw<MCC>(0, "CmdCheckDurability", Args(step.a));
            else if (call == "gather")
                nodes.SendRaw<MCC>(0, "CmdGeherResource", Args(step.a, step.b, step.c, step.d));
            else
                nodes.SendRaw<ItemInHandSync>(0, "CmdSyncItemInHand", Args(step.a));
        }
        nodes.Cluster().Advance(0.2);
        EXPECT_EQ(Amount("Wood"), c.wood) << c.what;
        EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(0)->currentHealth, c.health) << c.what;
        // The far tree must keep its full health in all cases, above all in the one that names it.
        EXPECT_FLOAT_EQ(nodes.ServerNodes().Row(1)->currentHealth, 500) << c.what;
        EXPECT_EQ(Inventory().SlotAt(0)->durability, c.durability) << c.what;
        // Apples and rock are the bystanders: a check of slot 6 must not use up the apples, and
        // showing the rock must not wear it while slot 0 is swung.
        EXPECT_EQ(Amount("Apple"), 3) << c.what;
        EXPECT_EQ(Inventory().SlotAt(1)->durability, 50) << c.what;
    }
}

}  // namespace game::test
