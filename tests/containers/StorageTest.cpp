// Storage boxes end to end: the put and take rules, who hears of a change, the window's cells,
// refusals of a modified client, and the spill of a destroyed box.
#include <gtest/gtest.h>

#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/containers/StorageSlot.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

// Client indices into the cluster. Leaver exists only where the cluster is built with three
// clients; the one-client tests may use Actor alone.
constexpr std::size_t Actor = 0, Viewer = 1, Leaver = 2;
const engine::Vec3 kBoxAt(0, 0, 2);

// Returns the opener on the client's own copy of its body. The server's counterpart is reached
// through ServerBody, and the two must not be mixed up when checking who knows what.
StorageOpener& Opener(ContainerCluster& c, std::size_t client) {
    return *c.nodes.Body(client)->GetComponent<StorageOpener>();
}

// Looks the box up afresh on each call and dereferences the result unchecked, so the id must still
// name a box on the server. After a destruction the tests ask Exists instead.
InStorageScript& Box(ContainerCluster& c, std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<InStorageScript>(id);
}

// The phone aims at the box's copy and presses open.
void Open(ContainerCluster& c, std::size_t client, std::uint32_t box) {
    // OpenStorage takes no box argument, so the target has to be set before the call.
    Opener(c, client).targetCabinet = c.CopyOn(client, box);
    Opener(c, client).OpenStorage();
    // Time has to pass for the request and its answer to travel before the window's cells can be
    // read.
    c.nodes.Cluster().Advance(0.2);
}

// What the phone's window shows in cell `i`: the amount, -1 for an empty cell.
int Shown(ContainerCluster& c, std::size_t client, std::size_t i) {
    // The bounds-checked access turns a missing cell into an exception instead of a stray read.
    const StorageSlot& cell = *Opener(c, client).itemsInCabinet.at(i);
    return cell.item ? cell.amount : -1;
}

// Box slot `i` on the server: the amount, -1 when empty.
int Held(ContainerCluster& c, std::uint32_t box, std::size_t i) {
    // An itemId of -1 alone marks an empty slot, whatever its amount. Using the same -1 as Shown
    // lets one expected number check both the server and the phones.
    const SlotData& slot = Box(c, box).cabinetStorageList.at(i);
    return slot.itemId == -1 ? -1 : slot.amount;
}

// Writes straight into the server's list without going through a put or a take. Windows that are
// already open learn nothing from this helper, so call it before Open when the cells are to be
// checked.
void Set(ContainerCluster& c, std::uint32_t box, std::size_t i, int itemId, int amount) {
    SlotData& slot = Box(c, box).cabinetStorageList.at(i);
    slot.itemId = itemId;
    slot.amount = amount;
}

}  // namespace

TEST(StorageTest, PutsAndTakesMoveWhatFitsAndEveryViewerSeesIt) {
    // Pistol bullets stack to 128.
    struct Case {
        // Streamed into each failed expectation, because the rows share one test body and a bare
        // line number would not tell them apart.
        const char* what;
        bool put;            // else a take of box slot 0
        int slot0, slot1;    // bullets in box slots 0 and 1 (-1 empty); the other slots hold wood
        bool fullInventory;  // every ordinary slot of the actor holds a rock
        int stack;           // bullets in the actor's slot 6 (0: none)
        int left0, left1;    // bullets in box slots 0 and 1 after
        int carried;         // bullets the actor holds after
    };
    // The numbers follow from the limit of 128. With 120 in slot 0 there is room for 8, so a put
    // of 60 leaves 52 for slot 1, or in the actor's hands when slot 1 is full. A take of 30 onto a
    // stack of 118 moves 10 and leaves 20 in the box.
    const Case cases[] = {
        {"a put tops up slot 0 and the rest fills an empty slot", true, 120, -1, false, 60, 128, 52,
         0},
        {"a put into the only slot with room keeps the rest", true, 120, 128, false, 60, 128, 128,
         52},
        {"a put into a full box changes nothing", true, 128, 128, false, 60, 128, 128, 60},
        {"a take into an empty slot moves the whole stack", false, 30, 128, false, 0, -1, 128, 30},
        {"a take into a full inventory tops up a stack 10 under its limit", false, 30, 128, true,
         118, 20, 128, 128},
        {"a take into a full inventory without room changes nothing", false, 30, 128, true, 128, 30,
         128, 128},
    };
    // One cluster and one box serve the whole table, so every row must rewrite the box and the
    // inventory before it acts.
    ContainerCluster c(2);
    const int bullet = c.Id("Pistol Bullet");
    const std::uint32_t box = c.Place("Deploy_WoodenBox", kBoxAt, Actor);
    for (const Case& row : cases) {
        // Wood in the remaining slots keeps bullets out of them, so what does not fit in slots 0
        // and 1 has nowhere else to go.
        for (std::size_t i = 0; i < Box(c, box).cabinetStorageList.size(); ++i)
            Set(c, box, i, c.Id("Wood"), 1000);
        // For a row value of -1 the slot gets itemId -1 and amount 0, since max(-1, 0) is 0; a
        // negative amount is never stored.
        Set(c, box, 0, row.slot0 == -1 ? -1 : bullet, std::max(row.slot0, 0));
        Set(c, box, 1, row.slot1 == -1 ? -1 : bullet, std::max(row.slot1, 0));
        // The reset comes before the fill, because it would otherwise wipe the bullets placed in
        // slot 6.
        c.ResetInventory(Actor, row.fullInventory ? "Rock" : nullptr);
        if (row.stack) c.Fill(Actor, 6, "Pistol Bullet", row.stack);
        // Both windows are opened again for each row, after the slots were rewritten. The last row
        // moves nothing, yet its cell must read 30 where the row before left 20, so that number
        // has to come from a refreshed window.
        Open(c, Actor, box);
        Open(c, Viewer, box);
        if (row.put)
            Opener(c, Actor).IntermediaryAddItemInCabinet(6);
        else
            Opener(c, Actor).IntermediaryTakeLootFromCabinet(0);
        c.nodes.Cluster().Advance(0.2);
        EXPECT_EQ(Held(c, box, 0), row.left0) << row.what;
        EXPECT_EQ(Held(c, box, 1), row.left1) << row.what;
        EXPECT_EQ(c.Units(Actor, "Pistol Bullet"), row.carried) << row.what;
        for (std::size_t client : {Actor, Viewer}) {
            EXPECT_EQ(Shown(c, client, 0), row.left0) << row.what;
            EXPECT_EQ(Shown(c, client, 1), row.left1) << row.what;
        }
        // The owner's phone shows what the server's inventory holds.
        const InventorySlot& phone =
            *c.nodes.Body(Actor)->GetComponent<InventoryManager>()->SlotAt(6);
        // The phone's slot counts as 0 when it has no item, so a leftover amount there does not
        // matter. The server's amount is read as it stands and must itself be 0 once the stack is
        // gone.
        EXPECT_EQ(phone.Item() ? phone.amount : 0, c.Inventory(Actor).SlotAt(6)->amount)
            << row.what;
    }
}

// The box is empty when all three open it, so every first cell starts at -1. A leaver's cell still
// at -1 after the put shows that the new amount did not reach it.
TEST(StorageTest, OnlyPlayersWithTheBoxOpenHearOfItsChanges) {
    ContainerCluster c(3);
    const std::uint32_t box = c.Place("Deploy_WoodenBox", kBoxAt, Actor);
    for (std::size_t client : {Actor, Viewer, Leaver}) Open(c, client, box);
    Opener(c, Leaver).CloseStorage();
    c.ResetInventory(Actor);
    c.Fill(Actor, 6, "Wood", 300);
    Opener(c, Actor).IntermediaryAddItemInCabinet(6);
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(Shown(c, Actor, 0), 300);
    EXPECT_EQ(Shown(c, Viewer, 0), 300);
    EXPECT_EQ(Shown(c, Leaver, 0), -1);
    EXPECT_FALSE(c.nodes.Body(Leaver)->GetComponent<InventoryManager>()->inStorageMenu);

    // The viewer takes it back; the actor sees the slot emptied, the leaver hears nothing.
    c.ResetInventory(Viewer);
    Opener(c, Viewer).IntermediaryTakeLootFromCabinet(0);
    c.nodes.Cluster().Advance(0.2);
    // The viewer's inventory was reset just before the take, so these 300 can only have come out
    // of the box.
    EXPECT_EQ(c.Units(Viewer, "Wood"), 300);
    EXPECT_EQ(Shown(c, Actor, 0), -1);
    // Gives the box a known content by hand, so that the check after the disconnect can tell a
    // kept slot from a cleared one.
    Set(c, box, 0, c.Id("Wood"), 5);
    c.nodes.Cluster().ClientNet(Leaver).Disconnect();
    c.nodes.Cluster().Advance(0.2);
    EXPECT_EQ(Held(c, box, 0), 5);
}

// The window has 24 cells whatever the box holds. A 12-slot box uses cells 0 to 11 and shades 12
// to 23; a 24-slot box shades none.
TEST(StorageTest, TheWindowShowsTheBoxNameAndShadesTheCellsASmallBoxLacks) {
    ContainerCluster c(1);
    struct Case {
        const char* key;
        const char* title;
        bool shaded;
    };
    // The small box comes first on purpose: the same opener then shows the large one, so cells 12
    // to 23 must lose the shading of the previous window.
    for (const Case& row : {Case{"Deploy_WoodenBox", "Wooden Box", true},
                            Case{"Deploy_LargeWoodenBox", "Large Wooden Box", false}}) {
        const std::uint32_t box = c.Place(row.key, kBoxAt, Actor);
        Open(c, Actor, box);
        StorageOpener& opener = Opener(c, Actor);
        // Asserted rather than expected, because the loop below indexes 24 cells without a bounds
        // check.
        ASSERT_EQ(opener.itemsInCabinet.size(), 24u);
        EXPECT_TRUE(opener.isInInv && opener.storageMenu->ActiveSelf()) << row.key;
        EXPECT_TRUE(opener.inventoryManager->inStorageMenu && opener.inventoryManager->isOpened);
        EXPECT_EQ(opener.titlePanel->text, row.title);
        for (std::size_t i = 0; i < 24; ++i) {
            const auto& cell =
                *opener.itemsInCabinet[i]->GetGameObject().GetComponent<engine::Image>();
            const bool shaded = row.shaded && i >= 12;
            // A shaded cell must also stop being a raycast target, so that it does not answer the
            // pointer like a real slot.
            EXPECT_EQ(cell.raycastTarget, !shaded) << row.key << " cell " << i;
            EXPECT_EQ(cell.sprite, shaded ? opener.shadedSprite : "") << row.key << " cell " << i;
        }
        opener.CloseStorage();
        c.nodes.Cluster().Advance(0.2);
        // Joined with "or" under EXPECT_FALSE, so each line fails if either of its two flags stays
        // set after closing.
        EXPECT_FALSE(opener.isInInv || opener.storageMenu->ActiveSelf());
        EXPECT_FALSE(opener.inventoryManager->inStorageMenu || opener.inventoryManager->isOpened);
    }
}

// Sends the commands raw, past the phone's own window code, so the refusal has to come from the
// server. Every row starts with 40 wood in the box and 70 stones on the actor and must end with
// neither moved.
TEST(StorageTest, AModifiedClientsPutsAndTakesOutsideTheRulesAreDropped) {
    struct Case {
        const char* what;
        bool open;     // the sender opened the box first
        float x;       // where the sender stands
        bool put;      // else a take
        int index;     // inventory position for a put, box slot for a take
        bool destroy;  // the box's removal begins first
    };
    // Apart from its one broken rule, a row uses usable values. The first puts from the filled
    // position 6 but stands about 20.1 units away, as the box lies 2 units off along z. Index 12
    // is the first past a 12-slot box, and only box slot 0 and inventory slot 6 are filled, so box
    // slot 1 and inventory slot 7 are empty.
    const Case cases[] = {
        {"an open from 20 units", true, 20, true, 6, false},
        {"a put into a box not opened", false, 0, true, 6, false},
        {"a take from a box not opened", false, 0, false, 0, false},
        {"a put from position -1", true, 0, true, -1, false},
        {"a put from past the inventory", true, 0, true, 1 << 20, false},
        {"a put of an empty inventory slot", true, 0, true, 7, false},
        {"a take of slot -1", true, 0, false, -1, false},
        {"a take at the capacity", true, 0, false, 12, false},
        {"a take of an empty slot", true, 0, false, 1, false},
        {"a take while the box is being destroyed", true, 0, false, 0, true},
        {"a put while the box is being destroyed", true, 0, true, 6, true},
    };
    ContainerCluster c(1);
    for (const Case& row : cases) {
        const std::uint32_t box = c.Place("Deploy_WoodenBox", kBoxAt, Actor);
        Set(c, box, 0, c.Id("Wood"), 40);
        c.ResetInventory(Actor);
        c.Fill(Actor, 6, "Stones", 70);
        c.nodes.MoveBody(Actor, engine::Vec3(row.x, 0, 0));
        if (row.open) c.nodes.SendRaw<StorageOpener>(Actor, "CmdGetInStorageInfo", Args(box));
        // Lets the open settle first, so the later command meets a server that has already
        // accepted or refused it.
        c.nodes.Cluster().Advance(0.1);
        if (row.destroy) {
            // In the frame the removal begins, before the box is gone.
            Box(c, box).GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
            // Called on the server's component directly, because a sent command needs time to
            // arrive and the box would be gone by then.
            auto& server = *c.nodes.ServerBody(Actor)->GetComponent<StorageOpener>();
            if (row.put)
                server.CmdAddItemInCabinet(box, row.index);
            else
                server.CmdRequestToTakeLootFromCabinet(box, row.index);
        } else if (row.put) {
            c.nodes.SendRaw<StorageOpener>(Actor, "CmdAddItemInCabinet", Args(box, row.index));
        } else {
            c.nodes.SendRaw<StorageOpener>(Actor, "CmdRequestToTakeLootFromCabinet",
                                           Args(box, row.index));
        }
        c.nodes.Cluster().Advance(0.2);
        EXPECT_EQ(c.Units(Actor, "Stones"), 70) << row.what;
        EXPECT_EQ(c.Units(Actor, "Wood"), 0) << row.what;
        if (row.destroy) {
            // The spill has the box's wood.
            bool spilled = false;
            // A bag matches only with a single entry of 40 units, the wood set at the start of the
            // row. One that had also received the stones would have two entries.
            for (auto* bag : c.nodes.Server().FindObjectsOfType<GeneralLootScript>(true))
                if (!bag->GetGameObject().IsDestroying() && bag->loot.size() == 1 &&
                    bag->loot[0].amount == 40) {
                    spilled = true;
                    // Removes the matched bag so that the next row cannot find it again.
                    bag->DestroyObject();
                }
            EXPECT_TRUE(spilled) << row.what;
        } else {
            EXPECT_EQ(Held(c, box, 0), 40) << row.what;
            Box(c, box).GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
        }
        c.nodes.MoveBody(Actor, engine::Vec3(0, 0, 0));
        c.nodes.Cluster().Advance(0.2);
    }
}

TEST(StorageTest, ADestroyedBoxSpillsWhatItHoldsIntoOneBag) {
    ContainerCluster c(2);
    // Queries the server anew on each call and leaves out bags already on their way out. The
    // pointers are for immediate use and should not be kept across an Advance.
    auto bags = [&c] {
        std::vector<GeneralLootScript*> live;
        for (auto* bag : c.nodes.Server().FindObjectsOfType<GeneralLootScript>(true))
            if (!bag->GetGameObject().IsDestroying()) live.push_back(bag);
        return live;
    };
    const std::uint32_t empty = c.Place("Deploy_WoodenBox", kBoxAt, Actor);
    Box(c, empty).GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
    c.nodes.Cluster().Advance(0.2);
    EXPECT_FALSE(c.Exists(empty));
    EXPECT_TRUE(bags().empty());

    // Stands away from the first box's place, so the position check below can only be met by a bag
    // dropped where this box stood.
    const std::uint32_t box = c.Place("Deploy_LargeWoodenBox", engine::Vec3(3, 0, 2), Actor);
    Set(c, box, 4, c.Id("Wood"), 300);
    // Slot 20 exists only in the 24-slot box; a 12-slot one would make the bounds-checked access
    // throw.
    Set(c, box, 20, c.Id("Cloth"), 7);
    Open(c, Viewer, box);
    Box(c, box).GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
    c.nodes.Cluster().Advance(0.2);
    EXPECT_FALSE(c.Exists(box));
    ASSERT_EQ(bags().size(), 1u);
    const GeneralLootScript& bag = *bags()[0];
    EXPECT_EQ(bag.GetTransform().Position(), engine::Vec3(3, 0, 2));
    ASSERT_EQ(bag.loot.size(), 2u);
    // Entries keep the number of the box slot they came from, and empty slots produce none: slots
    // 4 and 20 become entries 0 and 1.
    EXPECT_EQ(bag.loot[0].slotIndex, 4);
    EXPECT_EQ(bag.loot[0].amount, 300);
    EXPECT_EQ(bag.loot[1].slotIndex, 20);
    EXPECT_EQ(bag.loot[1].itemId, c.Id("Cloth"));
    // The viewer's open box went with it.
    EXPECT_FALSE(c.nodes.ServerBody(Viewer)->GetComponent<StorageOpener>()->targetCabinet);
}

}  // namespace game::test
