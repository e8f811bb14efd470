// Loot bags end to end: the take rule on a bag entry, its viewers, and the bag's removal.
#include <gtest/gtest.h>

#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

constexpr std::size_t Taker = 0, Viewer = 1;

// The opener on the client's own body: its cells show what the phone was told, not what the server
// holds.
MainOpener& Opener(ContainerCluster& c, std::size_t client) {
    return *c.nodes.Body(client)->GetComponent<MainOpener>();
}

// Sends the command directly, with no aiming or button press. The advance leaves time for the
// command to arrive and the reply to fill the cells; a refusal is not reported here.
void Open(ContainerCluster& c, std::size_t client, std::uint32_t bag) {
    c.nodes.SendRaw<MainOpener>(client, "CmdCallOpenLoot", Args(bag));
    c.nodes.Cluster().Advance(0.2);
}

// What the phone's window shows in cell `i`: the amount, -1 for an empty cell.
int Shown(ContainerCluster& c, std::size_t client, std::size_t i) {
    const LootSlot& cell = *Opener(c, client).itemsInLoot.at(i);
    return cell.item ? cell.amount : -1;
}

}  // namespace

// Each row makes a new bag, has the viewer open it, sends one take and compares three things: the
// taker's gain, the server's entry and the viewer's cell. The take carries just an index, so which
// bag it concerns depends on the open sent before it.
TEST(LootBagTest, ATakeMovesWhatFitsAndKeepsTheRest) {
    struct Case {
        const char* what;
        const char* filler;  // every ordinary slot of the taker holds one; null: all empty
        bool freeSlot;       // slot 6 emptied again
        int index;           // the take's entry
        bool opened;
        float takerX;
        int left;      // wood left in entry 0; -1 emptied
        int gained;    // wood the taker gained
        bool bagGone;  // the last entry with an item was taken
    };
    // In the second row all ordinary slots hold a Rock except the emptied slot 6. One stack of
    // 1000 fits there, so 3000 becomes 2000 left and 1000 gained.
    const Case cases[] = {
        {"the last take removes the bag", nullptr, false, 0, true, 0, -1, 30, true},
        {"3000 with a limit of 1000 into one free slot keeps 2000", "Rock", true, 1, true, 0, 2000,
         1000, false},
        {"an empty entry", nullptr, false, 2, true, 0, 30, 0, false},
        {"an index past the list", nullptr, false, 3, true, 0, 30, 0, false},
        {"a bag the taker has not opened", nullptr, false, 0, false, 0, 30, 0, false},
        {"a bag out of reach", nullptr, false, 0, true, 20, 30, 0, false},
    };
    // One cluster serves all rows, so each row has to remove its bag and bring the taker back.
    ContainerCluster c(2);
    for (const Case& row : cases) {
        c.ResetInventory(Taker, row.filler);
        if (row.freeSlot) c.Inventory(Taker).SlotAt(6)->Clear();
        const int wood = c.Id("Wood");
        // A lone entry is the case where one take empties the bag. For index 2 and above the list
        // has three entries, so 2 hits the empty one and 3 is just past the end.
        std::vector<SlotData> loot = {Entry(0, wood, 30)};
        if (row.index == 1) loot = {Entry(0, wood, 30), Entry(1, wood, 3000)};
        if (row.index >= 2) loot = {Entry(0, wood, 30), Entry(1, wood, 5), Entry(2, -1, 0)};
        // A second stack for the rows whose take of entry 0 must be refused.
        if (row.index == 0 && !row.bagGone) loot.push_back(Entry(1, wood, 5));
        const std::uint32_t id = c.MakeBag(engine::Vec3(0, 0, 2), loot);
        const int before = c.Units(Taker, "Wood");
        Open(c, Viewer, id);
        if (row.opened) Open(c, Taker, id);
        // The taker moves after opening, so the out-of-reach row tests the distance at the take
        // and not at the open.
        c.nodes.MoveBody(Taker, engine::Vec3(row.takerX, 0, 0));
        c.nodes.SendRaw<MainOpener>(Taker, "CmdRequestToTakeLoot", Args(row.index));
        c.nodes.Cluster().Advance(0.2);
        EXPECT_EQ(c.Units(Taker, "Wood") - before, row.gained) << row.what;
        EXPECT_EQ(!c.Exists(id), row.bagGone) << row.what;
        // Rows aimed at index 2 or 3 look at entry 0 instead, whose 30 wood must be untouched.
        const std::size_t entry = row.index == 1 ? 1 : 0;
        // Checked even when the bag is gone: the viewer's cell must still have been told that it
        // is empty.
        EXPECT_EQ(Shown(c, Viewer, entry), row.left) << row.what;
        if (!row.bagGone) {
            const SlotData& kept = c.nodes.Cluster().OnServer<GeneralLootScript>(id)->loot[entry];
            EXPECT_EQ(kept.itemId == -1 ? -1 : kept.amount, row.left) << row.what;
            c.nodes.Cluster().OnServer<GeneralLootScript>(id)->DestroyObject();
        }
        c.nodes.MoveBody(Taker, engine::Vec3(0, 0, 0));
        c.nodes.Cluster().Advance(0.2);
    }
}

// Three clients view one bag, then one closes it, one drops its connection and one stays. Just the
// last may remain in the bag's viewer list.
TEST(LootBagTest, CloseAndDisconnectLeaveTheViewers) {
    ContainerCluster c(3);
    auto& manager =
        c.nodes.Server().CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    // Gives the manager its account lookup before a client disconnects.
    manager.findPlayerRecord = [&c](const std::string& accountId) -> PlayerInfo* {
        return GameMultiplayerManager::Instance(c.nodes.Server())->ByAccountId(accountId).get();
    };
    // Two entries, so that the take of entry 0 at the end leaves the bag standing with 9 wood.
    const std::uint32_t id =
        c.MakeBag(engine::Vec3(0, 0, 2), {Entry(0, c.Id("Wood"), 30), Entry(1, c.Id("Wood"), 9)});
    for (std::size_t client : {0u, 1u, 2u}) Open(c, client, id);
    auto& bag = *c.nodes.Cluster().OnServer<GeneralLootScript>(id);
    ASSERT_EQ(bag.activePlayers.size(), 3u);
    // The viewer list holds server-side openers, so the comparison needs the one on the server's
    // body.
    engine::Ref<MainOpener> stays = c.nodes.ServerBody(2)->GetComponent<MainOpener>();

    c.nodes.SendRaw<MainOpener>(0, "CmdCallCloseLoot", engine::NetWriter());
    c.nodes.Cluster().ClientNet(1).Disconnect();
    c.nodes.Cluster().Advance(0.3);
    ASSERT_EQ(bag.activePlayers.size(), 1u);
    EXPECT_EQ(bag.activePlayers[0], stays);

    // Only the remaining viewer hears of the next take.
    c.ResetInventory(2);
    c.nodes.SendRaw<MainOpener>(2, "CmdRequestToTakeLoot", Args(0));
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(Shown(c, 2, 0), -1);
    // Client 0 still shows the 30 from its open, which proves that no update reached it after the
    // close.
    EXPECT_EQ(Shown(c, 0, 0), 30);
}

}  // namespace game::test
