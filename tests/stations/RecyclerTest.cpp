// The recycler end to end on the shipped template and item table, on the simulated clock with
// chosen draws: its yields, its outputs, what overflows, its viewers and its timing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "engine/present/audio/AudioSystem.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "tests/stations/StationCluster.hpp"

namespace game::test {

namespace {

const engine::Vec3 RecyclerAt{0, 0, 2};

// Sends the command as the client would, by network id, and waits long enough for the server to
// act and for its answer to show on the client.
void Open(StationCluster& s, std::size_t client, std::uint32_t id) {
    s.c.nodes.SendRaw<MainOpener>(client, "CmdCallOpenRecycler", Args(id));
    s.Advance(0.2);
}

// The command carries no id: the server applies it to the recycler this player has open, so Open
// has to come first. It toggles, so a second call would switch the recycler off again.
void Switch(StationCluster& s, std::size_t client = 0) {
    s.c.nodes.SendRaw<MainOpener>(client, "CmdTryToOnOffRecycler", engine::NetWriter());
    s.Advance(0.1);
}

SlotData Stack(int index, int itemId, int amount) {
    return Entry(index, itemId, amount);
}

}  // namespace

// Three fifths are rounded down: 200 gives 120 and 50 gives 30, but 1 gives 0.6 and so nothing.
// Each row runs exactly one step on one unit.
TEST(RecyclerTest, EachUnitYieldsThreeFifthsOfItsRecipeAndItsExtras) {
    struct Yield {
        const char* item;
        int amount;
    };
    struct Case {
        const char* what;
        const char* input;
        // Used in order, the last one repeating. With 0.5 for the later draws the Metal Spring
        // comes out, with 1 and 0.51 it does not; the Scrap comes out in both rows.
        std::vector<float> draws;
        std::vector<Yield> outputs;  // output slots in order
        std::vector<Yield> preset;   // what the outputs held before
        int thrown;                  // units lying beside the recycler after the step
    };
    // In the row with 990 wood, 10 of the 120 fill that stack to 1000 and 110 start the next slot.
    // In the last row apples hold all six slots, so the whole yield of 120 + 30 = 150 lands on the
    // ground.
    const Case cases[] = {
        {"200 wood and 50 cloth give 120 and 30",
         "Wooden Bow",
         {0},
         {{"Wood", 120}, {"Cloth", 30}},
         {},
         0},
        {"an ingredient of 1 gives nothing; an extra at its chance",
         "Revolver",
         {1, 0.5f, 0.5f},
         {{"Metal Fragments", 75}, {"Scrap", 5}, {"Metal Spring", 1}},
         {},
         0},
        {"an extra above its chance",
         "Revolver",
         {1, 1, 0.51f},
         {{"Metal Fragments", 75}, {"Scrap", 5}},
         {},
         0},
        {"a yield tops a stack up to its limit and goes on",
         "Wooden Bow",
         {0},
         {{"Wood", 1000}, {"Wood", 110}, {"Cloth", 30}},
         {{"Wood", 990}},
         0},
        {"yields without room are thrown out",
         "Wooden Bow",
         {0},
         {{"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}},
         {{"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}, {"Apple", 10}},
         150},
    };
    for (const Case& row : cases) {
        StationCluster s(1);
        const std::uint32_t id = s.SpawnRecycler(RecyclerAt);
        RecyclerLootScript& recycler = s.Recycler(id);
        Open(s, 0, id);
        for (std::size_t i = 0; i < row.preset.size(); ++i)
            recycler.outputSlots[i] =
                Stack(static_cast<int>(i), s.c.Id(row.preset[i].item), row.preset[i].amount);
        // Two units, so that after one step there is still work left and isOn tells a stop by
        // overflow from a stop for lack of input.
        recycler.inputSlots[0] = Stack(0, s.c.Id(row.input), 2);
        s.Draws(row.draws);
        Switch(s);
        // With the 0.1 s of Switch this makes 5.1 s: the first unit is done and the second is not
        // due before 10 s.
        s.Advance(5);
        for (std::size_t i = 0; i < 6; ++i) {
            const SlotData& slot = recycler.outputSlots[i];
            if (i < row.outputs.size()) {
                EXPECT_EQ(slot.itemId, s.c.Id(row.outputs[i].item)) << row.what << " " << i;
                EXPECT_EQ(slot.amount, row.outputs[i].amount) << row.what << " " << i;
                EXPECT_EQ(s.Phone(0).outputInRecycler[i]->amount, row.outputs[i].amount)
                    << row.what;
            } else {
                EXPECT_EQ(slot.itemId, -1) << row.what << " " << i;
            }
        }
        EXPECT_EQ(recycler.inputSlots[0].amount, 1) << row.what;
        // Wood and Cloth are all that the bow yields, and the bow is the input of the one row that
        // overflows.
        EXPECT_EQ(s.OnGround("Wood") + s.OnGround("Cloth"), row.thrown) << row.what;
        // An overflow switches it off after that step; else it goes on.
        EXPECT_EQ(recycler.isOn, row.thrown == 0) << row.what;
        // The button names what a press would do, so it reads TURN OFF while the recycler runs.
        EXPECT_EQ(s.Phone(0).onOffRecyclerBtnText->text, row.thrown == 0 ? "TURN OFF" : "TURN ON")
            << row.what;
    }
}

TEST(RecyclerTest, ItRunsOneUnitEveryFiveSecondsAndStopsFiveSecondsAfterTheLast) {
    StationCluster s(2);
    // Client 1 never opens the recycler; it only listens, and needs the clips for its copy's sound
    // to play.
    engine::Presentation::Of(s.c.nodes.Client(1))
        .GetAudio()
        .LoadClips(std::string(FH_SOURCE_DIR) + "/data/present/sounds.json");
    const std::uint32_t id = s.SpawnRecycler(RecyclerAt);
    RecyclerLootScript& recycler = s.Recycler(id);
    // Three stacks of 2 are six units, which at 5 s each take 30 s. The slots are used up in
    // order, so the last unit comes from slot 2.
    for (int i = 0; i < 3; ++i) recycler.inputSlots[i] = Stack(i, s.c.Id("Wooden Box"), 2);
    Open(s, 0, id);
    Switch(s);
    // The server places recyclers of its own at start: the one here is found by its id.
    engine::NetworkIdentity* copy = s.c.nodes.Cluster().ClientNet(1).Find(id);
    engine::AudioSource* sound =
        copy ? copy->GetGameObject().GetComponent<RecyclerLootScript>()->audioSource.Get()
             : nullptr;
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->IsPlaying());
    // The switch reached the server within the 0.1 s after it was sent.
    s.Advance(30 - 0.1 - 0.05);
    EXPECT_EQ(recycler.inputSlots[2].amount, 1);
    // Now at 30.2 s, past the latest moment for the sixth step.
    s.Advance(0.25);
    EXPECT_EQ(recycler.inputSlots[2].itemId, -1);
    EXPECT_EQ(recycler.outputSlots[0].amount, 6 * 60);
    // Now at 34.95 s: the input is empty, yet the recycler runs on until its next step finds
    // nothing.
    s.Advance(4.75);
    EXPECT_TRUE(recycler.isOn);
    // Now at 35.25 s, past the latest moment for that empty step at 35.1 s.
    s.Advance(0.3);
    EXPECT_FALSE(recycler.isOn);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST(RecyclerTest, PutsAndTakesGoThroughTheOpenRecyclerOnly) {
    StationCluster s(2);
    const std::uint32_t id = s.SpawnRecycler(RecyclerAt);
    RecyclerLootScript& recycler = s.Recycler(id);
    s.c.ResetInventory(0);
    // Worn to 90 and skinned, to show which of the two survives the way through the recycler; -1
    // is the ammunition of an item that takes none.
    s.c.Inventory(0).SlotAt(6)->Fill(s.c.Item("Stone Hatchet"), 1, 90, "HatchetSkin", -1);
    s.c.Fill(0, 7, "Wood", 50);

    // Without the recycler open nothing is put.
    s.c.nodes.SendRaw<MainOpener>(0, "CmdCallPutResourceInRecycler", Args(6));
    s.Advance(0.2);
    EXPECT_EQ(recycler.inputSlots[0].itemId, -1);

    Open(s, 0, id);
    Open(s, 1, id);
    // Only position 6 can be put. 7 holds wood, and -1 and 1000 lie outside the inventory; all
    // four go out before the clock moves.
    for (int position : {6, 7, -1, 1000})
        s.c.nodes.SendRaw<MainOpener>(0, "CmdCallPutResourceInRecycler", Args(position));
    s.Advance(0.2);
    // Wood is not recyclable; the hatchet went in without its skin, and the viewer saw it.
    EXPECT_EQ(recycler.inputSlots[0].itemId, s.c.Id("Stone Hatchet"));
    EXPECT_EQ(recycler.inputSlots[0].itemHealth, 90);
    EXPECT_EQ(recycler.inputSlots[1].itemId, -1);
    EXPECT_EQ(s.c.Units(0, "Wood"), 50);
    EXPECT_EQ(s.Phone(1).inputInRecycler[0]->amount, 1);

    // Index 0 holds the hatchet and is asked for last, so the tries before it must leave it in
    // place.
    for (std::int32_t index : {-1, 1, 12, 0}) {
        s.c.nodes.SendRaw<MainOpener>(0, "CmdRequestToTakeRecycled", Args(index));
        s.Advance(0.2);
    }
    // The hatchet is looked up by item, because the slot it returns to is the inventory's choice.
    const InventorySlot* back = nullptr;
    for (const auto& slot : s.c.Inventory(0).slots)
        if (slot->Item() == s.c.Item("Stone Hatchet")) back = slot.Get();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->durability, 90);
    EXPECT_EQ(back->activeSkinName, "");
    EXPECT_EQ(recycler.inputSlots[0].itemId, -1);
    EXPECT_FALSE(s.Phone(1).inputInRecycler[0]->item);

    // After leaving, a player hears of no change.
    s.c.nodes.SendRaw<MainOpener>(1, "CmdOffUsingRecycler", engine::NetWriter());
    s.Advance(0.2);
    s.c.nodes.SendRaw<MainOpener>(0, "CmdCallPutResourceInRecycler",
                                  Args(s.c.Inventory(0).IndexOf(back)));
    s.Advance(0.2);
    // The put did reach the server, so the empty slot on the second player's screen below can only
    // mean that no update was sent there.
    EXPECT_EQ(recycler.inputSlots[0].amount, 1);
    EXPECT_FALSE(s.Phone(1).inputInRecycler[0]->item);
}

}  // namespace game::test
