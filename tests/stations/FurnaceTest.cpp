// The furnace end to end on the shipped templates and item table, on the simulated clock: its
// smelting cycle, the rules of its cells, its lock and the checks of the repeated aiming ray.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/stations/StationCluster.hpp"

namespace game::test {

namespace {

// Item ids as the furnace cells hold them; a cell is a pair of item id and amount.
constexpr int Fuel = 10, MetalOre = 18, SulfurOre = 19, Charcoal = 11, MetalFragments = 27,
              Sulfur = 14, Wood = 0, Stones = 9;
// An empty cell has item -1. It is not equal to {Charcoal, 0}, a cell that has its item but no
// units yet, so comparing cells tells the two apart.
constexpr std::pair<int, int> Empty{-1, 0};
const engine::Vec3 FurnaceAt{0, 0, 2};

// Sends an opener command without arguments straight over the wire and lets 0.1 s pass, which
// callers that measure time have to allow for.
void Press(StationCluster& s, const char* call, std::size_t client = 0) {
    s.c.nodes.SendRaw<MainOpener>(client, call, engine::NetWriter());
    s.Advance(0.1);
}

// Looks at the second child of that client's copy of the furnace. A missing copy or child counts
// as no fire shown.
bool FireShown(StationCluster& s, std::size_t client, std::uint32_t id) {
    engine::GameObject* copy = s.c.CopyOn(client, id);
    return copy && copy->Child(1) && copy->Child(1)->ActiveSelf();
}

}  // namespace

// Each row gets a cluster and a furnace of its own, so no heat, lock or stack carries over from
// one to the next.
TEST(FurnaceTest, ACycleBurnsFuelSmeltsOreAndStopsWhereItMust) {
    struct Case {
        const char* what;
        Cells before;
        float draw;      // every by-product draw
        double seconds;  // after the switch
        Cells after;
        bool on;
    };
    // Cell 0 holds fuel, 1 and 2 ore, 3 the by-product, 4 and 5 the outputs. By 4.5 s one cycle is
    // done and by 8.5 s two: three fuel become 2 in the one row and 1 in the other. A furnace
    // without ore keeps burning, but one whose ore has no output to go to stops after the cycle,
    // having still used a fuel and made its by-product. An output at 9999 is passed over for the
    // next cell.
    const Case cases[] = {
        {"no fuel: on and at once off",
         {Empty, Empty, Empty, Empty, Empty, Empty},
         0,
         0.5,
         {Empty, Empty, Empty, Empty, Empty, Empty},
         false},
        {"one fuel and one unit of each ore: one cycle, then off",
         {{{Fuel, 1}, {MetalOre, 1}, {SulfurOre, 1}, Empty, Empty, Empty}},
         0,
         4.5,
         {{Empty, Empty, Empty, {Charcoal, 1}, {MetalFragments, 1}, {Sulfur, 1}}},
         false},
        {"no ore, the first draw misses: the by-product cell holds none yet",
         {{{Fuel, 3}, Empty, Empty, Empty, Empty, Empty}},
         0.75f,
         4.5,
         {{{Fuel, 2}, Empty, Empty, {Charcoal, 0}, Empty, Empty}},
         true},
        {"no ore, two cycles: one by-product a cycle",
         {{{Fuel, 3}, Empty, Empty, Empty, Empty, Empty}},
         0.5f,
         8.5,
         {{{Fuel, 1}, Empty, Empty, {Charcoal, 2}, Empty, Empty}},
         true},
        {"both outputs hold other items: the ore stays, fuel and by-product change",
         {{{Fuel, 5}, {MetalOre, 3}, Empty, Empty, {Wood, 5}, {Stones, 5}}},
         0,
         4.5,
         {{{Fuel, 4}, {MetalOre, 3}, Empty, {Charcoal, 1}, {Wood, 5}, {Stones, 5}}},
         false},
        {"a full by-product cell switches off after the cycle",
         {{{Fuel, 5}, Empty, Empty, {Charcoal, 9999}, Empty, Empty}},
         0,
         4.5,
         {{{Fuel, 4}, Empty, Empty, {Charcoal, 9999}, Empty, Empty}},
         false},
        {"an output at the cell limit passes the ore to the other",
         {{{Fuel, 5}, {MetalOre, 2}, Empty, Empty, {MetalFragments, 9999}, Empty}},
         0,
         4.5,
         {{{Fuel, 4},
           {MetalOre, 1},
           Empty,
           {Charcoal, 1},
           {MetalFragments, 9999},
           {MetalFragments, 1}}},
         true},
    };
    for (const Case& row : cases) {
        // Client 0 holds the window and presses the switch; client 1 only looks on, to show that
        // the fire is seen by others too.
        StationCluster s(2);
        const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
        s.OpenFurnace(0, id);
        InFurnaceScript& furnace = s.Furnace(id);
        // The switch is pressed by the holder of the lock, so without the lock the rest of the row
        // would mean nothing.
        ASSERT_TRUE(furnace.LockedBy(s.OnServer(0))) << row.what;
        // Written straight into the server's cells, which allows contents that no put would make,
        // such as wood in an output.
        SetCells(furnace, row.before);
        // Fixes the chance of the by-product: a draw of 0.75 misses it, while 0.5 and 0 bring one.
        s.Draws({row.draw});
        Press(s, "CmdTryToOnOffFurnace");
        // Only the rows that keep burning are checked this early; the furnace without fuel is
        // already allowed to be off.
        if (row.on) {
            EXPECT_TRUE(FireShown(s, 1, id)) << row.what;
        }
        // Press has used up 0.1 s, so the time of the row runs from the switch itself.
        s.Advance(row.seconds - 0.1);
        EXPECT_EQ(CellsOf(furnace), row.after) << row.what;
        EXPECT_EQ(furnace.isOn, row.on) << row.what;
        // The flag and the running routine have to agree: a routine left over would go on burning
        // fuel in a furnace that shows as off.
        EXPECT_EQ(furnace.RoutineRunning(), row.on) << row.what;
        EXPECT_EQ(FireShown(s, 1, id), row.on) << row.what;
        EXPECT_EQ(s.Phone(0).onOffBtnText->text, row.on ? "TURN OFF" : "TURN ON") << row.what;
        // The holder's window shows the cells as they are.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s.Phone(0).itemsInFurnace[i]->amount, row.after[i].second) << row.what;
        // A furnace that went off starts again.
        if (!row.on) {
            // One unit of fuel is put in cell 0 whatever it held, since the furnace without fuel
            // would go straight off again.
            furnace.furnaceSlotsList[0] = {0, Fuel, 1};
            Press(s, "CmdTryToOnOffFurnace");
            EXPECT_TRUE(furnace.isOn) << row.what;
        }
    }
}

// Sends the put command directly, so the cell rules tested are the server's and not the limits of
// the inventory screen.
TEST(FurnaceTest, PutsAndTakesFollowTheCellsRoles) {
    struct Case {
        const char* what;
        const char* item;
        int units;
        int position;  // inventory slot
        int cell;
        std::pair<int, int> before, after;  // the furnace cell
        int kept;                           // left in the inventory slot
    };
    // Refused puts leave both sides as they were. With 9990 fuel in the cell there is room for 9,
    // so of 20 units 9 go in, giving 9999, and 11 stay in the inventory. Ore does not mix with
    // another ore, and the outputs take nothing from a player.
    const Case cases[] = {
        {"ore into an empty ore cell", "Metal Ore", 50, 6, 1, Empty, {MetalOre, 50}, 0},
        {"ore onto the same ore", "Sulfur Ore", 50, 6, 2, {SulfurOre, 10}, {SulfurOre, 60}, 0},
        {"ore onto the other ore", "Sulfur Ore", 50, 6, 1, {MetalOre, 10}, {MetalOre, 10}, 50},
        {"ore into the fuel cell", "Metal Ore", 50, 6, 0, Empty, Empty, 50},
        {"fuel up to the cell limit", "Low Grade Fuel", 20, 6, 0, {Fuel, 9990}, {Fuel, 9999}, 11},
        {"fuel into an ore cell", "Low Grade Fuel", 20, 6, 1, Empty, Empty, 20},
        {"another resource", "Wood", 20, 6, 1, Empty, Empty, 20},
        {"not a resource", "Apple", 2, 6, 1, Empty, Empty, 2},
        {"into an output cell", "Metal Ore", 5, 6, 4, Empty, Empty, 5},
        {"a cell past the last", "Metal Ore", 5, 6, 6, Empty, Empty, 5},
        {"an inventory slot past the last", "Metal Ore", 5, 1000, 1, Empty, Empty, 5},
    };
    StationCluster s(1);
    const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
    s.OpenFurnace(0, id);
    InFurnaceScript& furnace = s.Furnace(id);
    for (const Case& row : cases) {
        // Every row starts from a fresh inventory and fresh cells, while the furnace and the
        // player's lock on it stay the same.
        s.c.ResetInventory(0);
        // The stack always lies in slot 6, also in the row whose command names slot 1000; there it
        // must simply stay.
        s.c.Fill(0, 6, row.item, row.units);
        Cells cells{Empty, Empty, Empty, Empty, Empty, Empty};
        // Keeps the index of the check within the six cells: for cell 6 the last one is watched,
        // while the command still carries 6.
        const int at = std::clamp(row.cell, 0, 5);
        cells[at] = row.before;
        SetCells(furnace, cells);
        s.c.nodes.SendRaw<MainOpener>(0, "CmdCallPutResource", Args(row.position, row.cell));
        s.Advance(0.2);
        EXPECT_EQ(CellsOf(furnace)[at], row.after) << row.what;
        EXPECT_EQ(s.c.Units(0, row.item), row.kept) << row.what;
    }

    // A take moves what the inventory has room for and leaves the rest in the cell.
    struct Take {
        const char* what;
        int room;  // free units of metal fragments: every other slot is full
        // Units in the output cell before the take and after it; -1 stands for a cell that has
        // become empty.
        int cell, left;
    };
    for (const Take& row : {Take{"room for exactly all", 100, 100, -1},
                            Take{"room for part", 100, 300, 200}, Take{"no room", 0, 50, 50}}) {
        s.c.ResetInventory(0, "Rock");
        // A stack of 1000 less the room leaves just that much free: 900 units for a room of 100,
        // and a full stack for none.
        s.c.Fill(0, 6, "Metal Fragments", 1000 - row.room);
        SetCells(furnace, {Empty, Empty, Empty, Empty, {MetalFragments, row.cell}, Empty});
        const int before = s.c.Units(0, "Metal Fragments");
        s.c.nodes.SendRaw<MainOpener>(0, "CmdTryToTakeResource", Args(4));
        s.Advance(0.2);
        const auto [item, amount] = CellsOf(furnace)[4];
        // An emptied cell must also lose its item, so {MetalFragments, 0} would give 0 here and
        // fail against -1.
        EXPECT_EQ(item == -1 ? -1 : amount, row.left) << row.what;
        // What left the cell has to arrive in the inventory: of 300 with 200 left, 100 are gained.
        // The -1 of an emptied cell counts as 0 left.
        EXPECT_EQ(s.c.Units(0, "Metal Fragments") - before, row.cell - std::max(row.left, 0))
            << row.what;
        // The holder is told of the cell whenever something moved.
        if (row.left != row.cell)
            EXPECT_EQ(s.Phone(0).itemsInFurnace[4]->amount, std::max(row.left, 0)) << row.what;
    }
}

// Follows one lock through each way of letting go: closing the window, opening another furnace,
// disconnecting and dying.
TEST(FurnaceTest, TheLockIsHeldByOnePlayerAndReleasedWhenItsHolderGoes) {
    StationCluster s(3);
    engine::World& server = s.c.nodes.Server();
    auto& manager = server.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    // The lookup goes through the hub by account id and gives out a plain pointer, which is null
    // for an unknown account; the hub keeps the record.
    manager.findPlayerRecord = [&server](const std::string& accountId) -> PlayerInfo* {
        return GameMultiplayerManager::Instance(server)->ByAccountId(accountId).get();
    };
    const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
    const std::uint32_t other = s.PlaceFurnace(engine::Vec3(2, 0, -2));
    InFurnaceScript& furnace = s.Furnace(id);
    SetCells(furnace, {{{Fuel, 7}, Empty, Empty, Empty, Empty, Empty}});

    // A second player gets no window while the first holds the lock; after the close it does.
    s.OpenFurnace(0, id);
    // Asked for while client 0 holds the lock. The request is dropped, not queued: client 1 has to
    // ask again after the close.
    s.OpenFurnace(1, id);
    EXPECT_TRUE(furnace.LockedBy(s.OnServer(0)));
    EXPECT_FALSE(s.Phone(1).FurnacePanel->ActiveSelf());
    s.Phone(0).CloseFurnaceMenu();
    s.Advance(0.2);
    EXPECT_FALSE(furnace.someoneIsUsingFurnace);
    s.OpenFurnace(1, id);
    EXPECT_TRUE(furnace.LockedBy(s.OnServer(1)));
    EXPECT_TRUE(s.Phone(1).FurnacePanel->ActiveSelf());
    // The window opens with the contents that are in the furnace, not with an empty view.
    EXPECT_EQ(s.Phone(1).itemsInFurnace[0]->amount, 7);

    // The holder opening it again gets the contents again; opening another lets go of it.
    s.Phone(1).itemsInFurnace[0]->amount = 0;
    s.OpenFurnace(1, id);
    EXPECT_EQ(s.Phone(1).itemsInFurnace[0]->amount, 7);
    s.OpenFurnace(1, other);
    // A player holds one furnace at a time, so opening the second frees the first without a close.
    EXPECT_FALSE(furnace.someoneIsUsingFurnace);
    EXPECT_TRUE(s.Furnace(other).LockedBy(s.OnServer(1)));

    // A disconnect lets go of the lock; so does the holder's death.
    s.OpenFurnace(2, id);
    ASSERT_TRUE(furnace.LockedBy(s.OnServer(2)));
    // The wire is cut without closing the window, so the server has to free the lock by itself.
    s.c.nodes.Cluster().ClientNet(2).Disconnect();
    s.Advance(0.3);
    EXPECT_FALSE(furnace.someoneIsUsingFurnace);
    s.OpenFurnace(0, id);
    ASSERT_TRUE(furnace.LockedBy(s.OnServer(0)));
    // A hit of 10000 from the player's own body kills the holder, who is connected but can no
    // longer close the window.
    s.c.nodes.ServerBody(0)->GetComponent<MobileCharacterController>()->IntermediaryHIT(
        10000, s.c.nodes.BodyId(0), "Fall");
    s.Advance(0.3);
    EXPECT_FALSE(furnace.someoneIsUsingFurnace);
}

// The server casts the phone's aiming ray again and opens the furnace only if that ray is
// plausible and reaches the object named.
TEST(FurnaceTest, AnOpenWhoseRayTheServerCannotRepeatIsDropped) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        engine::Vec3 start, direction;
        bool wrongId;
    };
    const engine::Vec3 eye{0, 1.78f, 0};
    // Aims from the eye to a point half a unit above the furnace's base, with length 1.
    const engine::Vec3 toFurnace = glm::normalize(FurnaceAt + engine::Vec3(0, 0.5f, 0) - eye);
    // Each row spoils one thing and keeps the rest good, so a refusal can be put down to that one.
    // Doubling the direction, for example, still points at the furnace but has length 2.
    const Case cases[] = {
        {"a start not a number", {nan, 1.78f, 0}, toFurnace, false},
        // It would reach the furnace, from farther than the camera can be from the eye.
        {"a start far from the character",
         {7.5f, 4, 2},
         glm::normalize(FurnaceAt + engine::Vec3(0, 0.5f, 0) - engine::Vec3(7.5f, 4, 2)),
         false},
        {"a direction not normalised", eye, toFurnace * 2.f, false},
        {"a direction not a number", eye, {nan, 0, 1}, false},
        {"a ray that misses", eye, {0, 0, -1}, false},
        {"the id of another furnace", eye, toFurnace, true},
    };
    StationCluster s(1);
    // The eye position used in the rows belongs to a body standing at the origin.
    s.c.nodes.MoveBody(0, engine::Vec3(0));
    const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
    // Stands far off the ray, so the ray hits the first furnace while the command names this one.
    const std::uint32_t other = s.PlaceFurnace(engine::Vec3(20, 0, 20));
    for (const Case& row : cases) {
        s.c.nodes.SendRaw<MainOpener>(0, "CmdCallOpenFurnace",
                                      Args(row.start, row.direction, row.wrongId ? other : id));
        s.Advance(0.3);
        // Neither furnace may be locked, as the row with the wrong id could go astray on either
        // side.
        EXPECT_FALSE(s.Furnace(id).someoneIsUsingFurnace || s.Furnace(other).someoneIsUsingFurnace)
            << row.what;
        EXPECT_FALSE(s.Phone(0).FurnacePanel->ActiveSelf()) << row.what;
    }
    // The honest ray opens it.
    s.OpenFurnace(0, id);
    EXPECT_TRUE(s.Furnace(id).LockedBy(s.OnServer(0)));
}

TEST(FurnaceTest, ADestroyedFurnaceStopsSpillsItsCellsAndTakesNothingMore) {
    StationCluster s(1);
    const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
    s.OpenFurnace(0, id);
    InFurnaceScript& furnace = s.Furnace(id);
    // Holds every kind of cell: filled, empty, and a by-product cell with its item but 0 units,
    // which must not spill.
    SetCells(furnace, {{{Fuel, 20}, {MetalOre, 30}, Empty, {Charcoal, 0}, Empty, {Sulfur, 4}}});
    Press(s, "CmdTryToOnOffFurnace");
    ASSERT_TRUE(furnace.RoutineRunning());
    // Destroyed while it burns and while its window is open, so the routine and the holder's
    // target both have to be ended.
    furnace.GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
    // A put in the same frame as the removal is refused.
    s.c.ResetInventory(0);
    s.c.Fill(0, 6, "Metal Ore", 5);
    // Sent before the clock advances again, so the command meets a furnace whose removal has
    // already begun.
    s.c.nodes.SendRaw<MainOpener>(0, "CmdCallPutResource", Args(6, 1));
    s.Advance(0.5);
    EXPECT_FALSE(s.c.Exists(id));
    // All five units stay in the inventory; ore taken in now would vanish with the furnace.
    EXPECT_EQ(s.c.Units(0, "Metal Ore"), 5);
    std::vector<std::pair<int, int>> spilled;
    for (GeneralLootScript* bag : s.c.nodes.Server().FindObjectsOfType<GeneralLootScript>(true))
        for (const SlotData& entry : bag->loot) spilled.emplace_back(entry.itemId, entry.amount);
    const std::vector<std::pair<int, int>> cells = {{Fuel, 20}, {MetalOre, 30}, {Sulfur, 4}};
    // The bags hold the three stocked cells in cell order, without the 0 charcoal. The amounts are
    // those set above, as the furnace burned for just 0.1 s and finished no cycle.
    EXPECT_EQ(spilled, cells);
    // The holder must not keep pointing at the furnace that is gone.
    EXPECT_FALSE(s.OnServer(0).targetFurnace);
}

// Takes the way of a real drag: the inventory slot's handle is released over a cell of the furnace
// window, and the phone sends the put itself.
TEST(FurnaceTest, AResourceStackDroppedOnAFurnaceCellGoesIntoIt) {
    StationCluster s(1);
    const std::uint32_t id = s.PlaceFurnace(FurnaceAt);
    s.c.ResetInventory(0);
    s.c.Fill(0, 6, "Metal Ore", 40);
    s.c.Fill(0, 7, "Apple", 2);
    s.OpenFurnace(0, id);
    // The end of loading switches the opener on, which takes the inventory screen's drops.
    s.Phone(0).SetEnabled(true);
    InventoryManager& phone = *s.c.nodes.Body(0)->GetComponent<InventoryManager>();
    // The drops below count as furnace puts only with the inventory open in furnace mode, so the
    // test stops here otherwise.
    ASSERT_TRUE(phone.inFurnace && phone.isOpened);
    // Onto the icon of ore cell 1, and an apple, which is no resource, onto ore cell 2.
    phone.SlotAt(6)->Handle()->ReleaseSlot(s.Phone(0).itemsInFurnace[1]->GetGameObject().Child(0));
    phone.SlotAt(7)->Handle()->ReleaseSlot(&s.Phone(0).itemsInFurnace[2]->GetGameObject());
    s.Advance(0.3);
    EXPECT_EQ(CellsOf(s.Furnace(id))[1], std::pair(MetalOre, 40));
    EXPECT_EQ(CellsOf(s.Furnace(id))[2], Empty);
    // The whole stack of 40 moves in one drop, while the refused apples stay where they were.
    EXPECT_EQ(s.c.Units(0, "Metal Ore"), 0);
    EXPECT_EQ(s.c.Units(0, "Apple"), 2);
    // The phone's window has to show the new amount too, not just the server's cell.
    EXPECT_EQ(s.Phone(0).itemsInFurnace[1]->amount, 40);
}

}  // namespace game::test
