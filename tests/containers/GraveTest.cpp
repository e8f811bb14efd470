// Graves end to end: the take rule on a grave slot, who hears of a change, the window, and the
// grave's own removal.
#include <gtest/gtest.h>

#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/GraveSlot.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

constexpr std::size_t Taker = 0, Viewer = 1;

GraveOpener& Opener(ContainerCluster& c, std::size_t client) {
    return *c.nodes.Body(client)->GetComponent<GraveOpener>();
}

// The phone aims at the grave's copy and presses open.
void Open(ContainerCluster& c, std::size_t client, std::uint32_t grave) {
    Opener(c, client).targetGrave = c.CopyOn(client, grave);
    Opener(c, client).OpenGrave();
    c.nodes.Cluster().Advance(0.2);
}

GraveLootScript& Grave(ContainerCluster& c, std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<GraveLootScript>(id);
}

std::vector<SlotData> ThirtyFour(int slot, int itemId, int amount) {
    std::vector<SlotData> entries;
    for (int i = 0; i < 34; ++i) entries.push_back(Entry(i, i == slot ? itemId : -1, 0));
    entries[slot].amount = amount;
    return entries;
}

}  // namespace

TEST(GraveTest, ATakeMovesWhatFitsAndEveryViewerSeesTheRest) {
    struct Case {
        const char* what;
        const char* filler;  // every ordinary slot of the taker holds one of these; null: empty
        int stack;           // wood in the taker's slot 6 (0: as the filler left it)
        int slot;            // the take's slot index
        bool opened;         // the taker opened the grave first
        float takerX;        // where the taker stands
        int left;            // wood left in grave slot 0
        int gained;          // wood the taker gained
    };
    const Case cases[] = {
        {"the whole stack into an empty slot", nullptr, 0, 0, true, 0, -1, 30},
        {"a full inventory tops up a stack 10 under its limit", "Rock", 990, 0, true, 0, 20, 10},
        {"a full inventory without room", "Rock", 0, 0, true, 0, 30, 0},
        {"an empty slot of the grave", nullptr, 0, 1, true, 0, 30, 0},
        {"an index past the grave", nullptr, 0, 34, true, 0, 30, 0},
        {"a negative index", nullptr, 0, -1, true, 0, 30, 0},
        {"a grave the taker has not opened", nullptr, 0, 0, false, 0, 30, 0},
        {"a grave out of reach", nullptr, 0, 0, true, 20, 30, 0},
    };
    ContainerCluster c(2);
    for (const Case& row : cases) {
        c.ResetInventory(Taker, row.filler);
        if (row.stack) c.Inventory(Taker).SlotAt(6)->Fill(c.Item("Wood"), row.stack, -1, "", -1);
        const int before = c.Units(Taker, "Wood");
        const std::uint32_t id =
            c.MakeGrave(engine::Vec3(0, 0, 2), ThirtyFour(0, c.Id("Wood"), 30));
        Open(c, Viewer, id);
        if (row.opened) Open(c, Taker, id);
        c.nodes.MoveBody(Taker, engine::Vec3(row.takerX, 0, 0));
        c.nodes.SendRaw<GraveOpener>(Taker, "CmdRequestToTakeLootFromGrave", Args(id, row.slot));
        c.nodes.Cluster().Advance(0.2);
        const SlotData& entry = Grave(c, id).itemsList[0];
        EXPECT_EQ(entry.itemId == -1 ? -1 : entry.amount, row.left) << row.what;
        EXPECT_EQ(c.Units(Taker, "Wood") - before, row.gained) << row.what;
        const GraveSlot& seen = *Opener(c, Viewer).graveSlots.at(0);
        EXPECT_EQ(seen.item ? seen.amount : -1, row.left) << row.what;
        c.nodes.MoveBody(Taker, engine::Vec3(0, 0, 0));
        Grave(c, id).itemsList.clear();  // goes at its next test
        c.nodes.Cluster().Advance(2.5);
        EXPECT_FALSE(c.Exists(id)) << row.what;
    }
}

TEST(GraveTest, AGraveGoesAtTheFirstTestThatFindsItEmpty) {
    ContainerCluster c(1);
    const std::uint32_t empty = c.MakeGrave(engine::Vec3(0, 0, 2), ThirtyFour(0, -1, 0));
    const std::uint32_t full = c.MakeGrave(engine::Vec3(0, 0, -2), ThirtyFour(5, c.Id("Wood"), 30));
    c.nodes.Cluster().Advance(1.5);
    EXPECT_TRUE(c.Exists(empty));
    engine::Ref<engine::GameObject> copy = c.CopyOn(0, empty);
    ASSERT_TRUE(copy);
    c.nodes.Cluster().Advance(0.7);
    EXPECT_FALSE(c.Exists(empty));
    EXPECT_FALSE(copy);  // the phone's copy went with it

    // Emptied by a take just after a test: it waits for the next one.
    Open(c, 0, full);
    c.nodes.SendRaw<GraveOpener>(0, "CmdRequestToTakeLootFromGrave", Args(full, 5));
    c.nodes.Cluster().Advance(0.2);
    EXPECT_TRUE(Grave(c, full).IsEmpty());
    c.nodes.Cluster().Advance(1.2);
    EXPECT_TRUE(c.Exists(full));
    c.nodes.Cluster().Advance(0.8);
    EXPECT_FALSE(c.Exists(full));
}

TEST(GraveTest, TheWindowOpensOnlyInAnswerToOnesOwnOpen) {
    ContainerCluster c(2);
    c.ResetInventory(Taker);
    const std::uint32_t id = c.MakeGrave(engine::Vec3(0, 0, 2), ThirtyFour(33, c.Id("Wood"), 30));
    Open(c, Viewer, id);
    EXPECT_TRUE(Opener(c, Viewer).isInInv);
    EXPECT_EQ(Opener(c, Viewer).graveSlots.size(), 34u);
    Opener(c, Viewer).CloseGrave();
    Open(c, Taker, id);
    EXPECT_TRUE(Opener(c, Taker).isInInv);
    // The last cell changes: the viewer's cell follows, its window stays shut.
    c.nodes.SendRaw<GraveOpener>(Taker, "CmdRequestToTakeLootFromGrave", Args(id, 33));
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(c.Units(Taker, "Wood"), 30);
    EXPECT_FALSE(Opener(c, Viewer).graveSlots[33]->item);
    EXPECT_FALSE(Opener(c, Viewer).isInInv);
}

}  // namespace game::test
