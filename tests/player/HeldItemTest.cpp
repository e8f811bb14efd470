// The held item on the shipped character: the hand models, the server's check of the active
// model and its relay to every copy, and the exchange with an observer who comes near later.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

QuickslotInventory& HotBar(engine::GameObject* body) {
    return *body->GetComponent<QuickslotInventory>();
}

// The copy of client `owner`'s character in `world`.
QuickslotInventory& CopyOf(NodeCluster& nodes, engine::World& world, std::size_t owner) {
    // Each world holds a copy of both characters, so the copy is picked by its net id. A missing
    // copy throws, which fails the test at once instead of handing back a null to dereference.
    for (engine::NetworkIdentity* identity : world.FindObjectsOfType<engine::NetworkIdentity>(true))
        if (identity->NetId() == nodes.BodyId(owner)) return HotBar(&identity->GetGameObject());
    throw std::runtime_error("no copy");
}

// A hatchet in hot-bar slot 0 and a pickaxe in the first backpack slot of client 0.
struct HeldItemTest : ::testing::Test {
    NodeCluster nodes{2, {}};

    // Slot 0 belongs to the hot bar and slot 6 to the backpack, so the server should let the
    // hatchet be shown but not the pickaxe. Nothing is selected here; the tests start with the
    // empty hand.
    void SetUp() override {
        InventoryManager& inventory = *nodes.ServerBody(0)->GetComponent<InventoryManager>();
        inventory.SlotAt(0)->Fill(FindItemDefinition(nodes.Server(), "Stone Hatchet"), 1, 150, "",
                                  -1);
        inventory.SlotAt(6)->Fill(FindItemDefinition(nodes.Server(), "Stone Pickaxe"), 1, 150, "",
                                  -1);
        inventory.InventoryOneUpdate();
        nodes.Cluster().Advance(0.2);
    }
    // The index is looked up on the server and used for all worlds, which works because the hand
    // models have the same order everywhere.
    int Model(const char* name) { return HotBar(nodes.ServerBody(0)).ModelIndex(name); }
};

}  // namespace

// The models are sent as bare indices, so each copy must list them in the same order: the fist at
// 0, then the hand names in table order. Items without a hand name are skipped, and a name shared
// by several items counts once.
TEST_F(HeldItemTest, HandModelsAreTheFistThenEachHandNameOfTheItemTable) {
    std::vector<std::string> expected{"Fist"};
    for (const auto& item : nodes.Server().Statics<WorldContent>().tables->allItems)
        if (!item->inHandName.empty() &&
            std::find(expected.begin(), expected.end(), item->inHandName) == expected.end())
            expected.push_back(item->inHandName);
    for (engine::World* world : {&nodes.Server(), &nodes.Client(0), &nodes.Client(1)}) {
        const QuickslotInventory& hotBar = CopyOf(nodes, *world, 0);
        std::vector<std::string> names;
        for (int i = 0; i < hotBar.HandModelCount(); ++i)
            names.push_back(hotBar.HandModel(i)->Name());
        // The whole lists are compared, so a missing, extra or swapped model fails in the world
        // where it occurs.
        EXPECT_EQ(names, expected);
        EXPECT_EQ(hotBar.ActiveModelIndex(), 0) << "every copy starts with the empty hand";
    }
}

// Sends indices straight to the server, past the owner's own selection code, and compares the
// server and both phones after each one.
TEST_F(HeldItemTest, TheServerShowsOnlyModelsItsHotBarAllows) {
    struct Case {
        const char* what;
        int index;
        int shown;  // on the server and on every client afterwards
    };
    const int hatchet = Model("StoneHatchet");
    // The order matters. The accepted indices come first and end with -1, and a refused one leaves
    // the hand as it was, so the later rows expect -1. The empty hand and the building plan are
    // allowed although no hot-bar slot was filled for them.
    const Case cases[] = {
        {"a hot-bar item's model", hatchet, hatchet},
        {"the empty hand", 0, 0},
        {"the building plan", Model("BuildingPlan"), Model("BuildingPlan")},
        {"none", -1, -1},
        {"a backpack item's model", Model("StonePickaxe"), -1},
        {"a model nothing holds", Model("Revolver"), -1},
        {"past the list", 999, -1},
        {"below -1", -2, -1},
    };
    for (const Case& c : cases) {
        nodes.SendRaw<ItemInHandSync>(0, "CmdSyncItemInHand", Args(c.index));
        nodes.Cluster().Advance(0.2);
        // The sender's own phone is checked as well, since it has to end up with the same model as
        // the others.
        for (engine::World* world : {&nodes.Server(), &nodes.Client(0), &nodes.Client(1)})
            EXPECT_EQ(CopyOf(nodes, *world, 0).ActiveModelIndex(), c.shown) << c.what;
    }
}

TEST_F(HeldItemTest, TheOwnersSelectionReachesEveryCopy) {
    QuickslotInventory& own = HotBar(nodes.Body(0));
    // The slot is set directly, as a tap would leave it, and CheckItemInHand then shows the model
    // and reports it to the server.
    own.currentSlot = own.HotBarSlot(0);
    own.currentSlotIndex = 0;
    own.CheckItemInHand();
    nodes.Cluster().Advance(0.2);
    for (engine::World* world : {&nodes.Server(), &nodes.Client(0), &nodes.Client(1)})
        EXPECT_EQ(CopyOf(nodes, *world, 0).ActiveModelIndex(), Model("StoneHatchet"));
    // Tapped again: the tool is put away.
    own.currentSlot = {};
    // With no current slot the same call falls back to the empty hand, index 0, although
    // currentSlotIndex still says 0.
    own.CheckItemInHand();
    nodes.Cluster().Advance(0.2);
    for (engine::World* world : {&nodes.Server(), &nodes.Client(0), &nodes.Client(1)})
        EXPECT_EQ(CopyOf(nodes, *world, 0).ActiveModelIndex(), 0);
}

TEST_F(HeldItemTest, AskingAboutSomethingThatIsNotAnotherCharacterChangesNothing) {
    // The hatchet has to be in hand first: a real answer then carries an index other than 0 and
    // can be told from no answer.
    nodes.SendRaw<ItemInHandSync>(0, "CmdSyncItemInHand", Args(Model("StoneHatchet")));
    nodes.Cluster().Advance(0.2);
    // Client 1's copy is made to look stale; only a real answer would mend it.
    QuickslotInventory& seen = CopyOf(nodes, nodes.Client(1), 0);
    // No object, an id that nobody has, and the asker's own character.
    const std::uint32_t ids[] = {0, 999999, nodes.BodyId(1)};
    for (std::uint32_t id : ids) {
        // The copy is made stale again in each round, so a late effect of the round before cannot
        // hide an answer to this one.
        seen.ShowOnly(0);
        nodes.SendRaw<ItemInHandSync>(1, "CmdRequestCheckEnemyInfo", Args(id));
        nodes.Cluster().Advance(0.2);
        EXPECT_EQ(seen.ActiveModelIndex(), 0) << "id " << id;
    }
    // A real character is reported once a second per asker.
    for (const auto& [pause, reported] :
         std::vector<std::pair<double, bool>>{{1, true}, {0, false}, {1, true}}) {
        // The second request follows the first by only 0.2 s and is ignored. The third comes 1.4 s
        // after the first and is answered again.
        nodes.Cluster().Advance(pause);
        seen.ShowOnly(0);
        nodes.SendRaw<ItemInHandSync>(1, "CmdRequestCheckEnemyInfo", Args(nodes.BodyId(0)));
        nodes.Cluster().Advance(0.2);
        EXPECT_EQ(seen.ActiveModelIndex(), reported ? Model("StoneHatchet") : 0) << pause;
    }
}

// The bow is selected on the owner's phone, then client 1 asks about that character twice: once as
// a team mate and once as a stranger.
TEST_F(HeldItemTest, AnObserverLearnsTheBowTheNicknameAndWhetherItIsATeamMate) {
    InventoryManager& inventory = *nodes.ServerBody(0)->GetComponent<InventoryManager>();
    inventory.SlotAt(1)->Fill(FindItemDefinition(nodes.Server(), "Wooden Bow"), 1, 100, "", -1);
    inventory.InventoryOneUpdate();
    nodes.Cluster().Advance(0.2);
    // This selection takes the ordinary path of a tap, so the bow must already be in the owner's
    // copy. The pause above sees to that.
    HotBar(nodes.Body(0)).ClickAndSelectSlot(1);
    nodes.Cluster().Advance(0.2);
    // The observer's own character exists: the name tag is made at once.
    auto& chunks = nodes.Client(1).CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
    chunks.character = nodes.Body(1);
    // Reads the server's record of a player, which is where the nickname and the team in the
    // answer are compared from.
    auto record = [&](std::size_t client) {
        return nodes.ServerBody(client)->GetComponent<ClientInfo>()->playerInfo;
    };
    QuickslotInventory& seen = CopyOf(nodes, nodes.Client(1), 0);
    ItemInHandSync& tag = *seen.GetGameObject().GetComponent<ItemInHandSync>();
    for (const bool shared : {true, false}) {
        auto team = std::make_shared<TeamInfo>();
        record(0)->activeTeam = team;
        // Both records point to one TeamInfo in the first round and to two separate ones in the
        // second. Having a team is therefore not enough; it must be the same one.
        record(1)->activeTeam = shared ? team : std::make_shared<TeamInfo>();
        // Model and name tag are wiped before each request, so what is seen afterwards comes from
        // the new answer and not from the previous round.
        seen.ShowOnly(0);
        tag.enemyName.reset();
        // Longer than the one second a single asker has to wait between answers; without it the
        // second round would get none.
        nodes.Cluster().Advance(1.1);
        nodes.SendRaw<ItemInHandSync>(1, "CmdRequestCheckEnemyInfo", Args(nodes.BodyId(0)));
        nodes.Cluster().Advance(0.2);
        EXPECT_EQ(seen.ActiveModelIndex(), Model("WoodenBow")) << shared;
        // An ASSERT, because the lines below read through the optional.
        ASSERT_TRUE(tag.enemyName.has_value()) << shared;
        EXPECT_EQ(tag.enemyName->nick, record(0)->nickName);
        EXPECT_EQ(tag.enemyName->teamMate, shared);
    }
}

}  // namespace game::test
