// The owner's inventory screen on the shipped character: opening and closing it over the play
// controls, taps routed by the open container, drags over the screen's hit test (moves sent to the
// server, whose push redraws), and the split dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/BlockPlacementSwitch.hpp"
#include "game/core/ContainerTaps.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/ItemInteractionPanel.hpp"
#include "game/items/inventory/MoveTarget.hpp"
#include "game/items/inventory/SplittingItemScript.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/present/UiFixture.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;
using engine::Vec2;

// What the open container was asked to take, as "call(argument)".
class TapRecorder : public engine::Component, public ContainerTaps, public BlockPlacementSwitch {
public:
    // Kept in call order and compared as a whole list, so an extra, repeated or misrouted call
    // fails a test as surely as a lost one.
    std::vector<std::string> calls;
    // Starts true, so the false that the opening test expects can only come from a
    // SetBlockPlacementEnabled(false) call.
    bool placement = true;

    void PutIntoStorage(int position) override { Note("storage", position); }
    void PutIntoCabinet(int position) override { Note("cabinet", position); }
    void Repair(int position) override { Note("repair", position); }
    void PutIntoRecycler(int slotIndex) override { Note("recycler", slotIndex); }
    void PutIntoResearchTable(int slotIndex) override { Note("research", slotIndex); }
    void PutResourceIntoFurnace(int position, int furnaceSlot) override {
        // Two arguments are folded into one number: position 7 with furnace cell 2 would be noted
        // as "furnace(702)".
        Note("furnace", position * 100 + furnaceSlot);
    }
    // No furnace window here: every drop misses its cells.
    int FurnaceCellUnder(const engine::GameObject*) const override { return -1; }
    void SetBlockPlacementEnabled(bool on) override { placement = on; }

private:
    void Note(const char* call, int argument) {
        calls.push_back(std::string(call) + "(" + std::to_string(argument) + ")");
    }
};

// The shipped character on a 1280 x 720 phone screen, a recorder for the open container and the
// block placement, and stand-ins for the play controls the craft menu binds.
struct Screen {
    // One client at sixty frames a second. The pointers below refer to objects in its world and
    // own nothing, so they are valid only as long as this cluster is.
    IC ic{1, 1.0 / 60, ComponentSet::Client};
    TapRecorder* taps = nullptr;
    std::vector<engine::GameObject*> controls;

    Screen() {
        engine::World& phone = ic.Phone(0);
        // Fixed before any position is measured, because touches and slot centres are given in the
        // pixels of this resolution.
        engine::Presentation::Of(phone).GetScreen().SetResolution(1280, 720, false);
        taps = &phone.CreateObject("Taps").AddComponent<TapRecorder>();
        // One component plays both roles, so a test reads the routed taps and the placement switch
        // from the same object.
        ContainerTaps::Install(*taps, *taps);
        BlockPlacementSwitch::Install(*taps, *taps);
        CraftManager& craft = *ic.PhoneCharacter().GetComponent<CraftManager>();
        // Every field gets an object of its own. Were one shared, a control that was never toggled
        // could hide behind another that was.
        for (auto* field : HudFields(craft)) {
            controls.push_back(&phone.CreateObject("Control"));
            *field = controls.back();
        }
        Frame();
    }

    // The order is a contract: controls[i] and the expectations of the opening test are matched by
    // position only. A field added here needs its pair at the same index there, for example index
    // 3 for the crosshair, which is hidden while open and shown while closed.
    static std::vector<engine::Ref<engine::GameObject>*> HudFields(CraftManager& c) {
        return {&c.UI_Panel,         &c.craftingPanel,  &c.craftItemDetailsPanel,
                &c.crosshair,        &c.quickSlotPanel, &c.JumpButton,
                &c.HitButton,        &c.BuildButton,    &c.OpenBuildButton,
                &c.CloseBuildButton, &c.BuildPanel,     &c.InvButton,
                &c.CraftMenuButton,  &c.Indicators,     &c.MiniMapPanel};
    }

    InventoryManager& Phone() { return ic.PhoneInventory(); }
    engine::Input& Input() { return engine::Presentation::Of(ic.Phone(0)).GetInput(); }
    // Same length as the frame given to the cluster, so one call is one frame.
    void Frame() { ic.Cluster().Advance(1.0 / 60); }

    // Fills the slots through the cluster, then has the server's inventory send its update and
    // waits for it. The phone therefore shows what arrived over the network, not values written
    // into it by the test.
    void Stacks(const std::vector<Stack>& stacks) {
        ic.SetSlots(stacks);
        ic.ServerInventory().InventoryOneUpdate();
        ic.Settle();
    }
    // Measured anew at each call from the icon itself. A dragged icon moves, so callers take the
    // centre before the touch begins.
    Vec2 Centre(int slot) {
        engine::GameObject& icon = *Phone().SlotAt(slot)->GetGameObject().FindChild("Icon");
        return icon.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    void Tap(int slot) {
        const Vec2 at = Centre(slot);
        // Press and release need a frame each so that both are seen, and they share one point so
        // that the gesture is a tap and not a drag.
        Input().TouchDown(0, at);
        Frame();
        Input().TouchUp(0, at);
        Frame();
    }
    void Drag(int from, Vec2 to) {
        // Read once, before the touch: measuring it later would follow the icon that is being
        // dragged.
        const Vec2 start = Centre(from);
        Input().TouchDown(0, start);
        Frame();
        // Fractions of the whole way, each in its own frame: from x 100 to x 300 the finger passes
        // 150 and 200 and ends on 300. The last move lies exactly on the release point, so the hit
        // test at release agrees with the last drag position.
        for (float step : {0.25f, 0.5f, 1.0f}) {
            Input().TouchMove(0, start + (to - start) * step);
            Frame();
        }
        Input().TouchUp(0, to);
        Frame();
        // A move is decided by the server, so the result can be compared only after the request
        // and the answering push have travelled.
        ic.Settle();
    }
};

TEST(InventoryScreen, OpeningHidesThePlayControlsAndClosingShowsThem) {
    Screen s;
    // By field: shown while open, shown while closed.
    const std::vector<std::pair<bool, bool>> shown = {
        {true, false},  {false, false}, {false, false}, {false, true}, {false, true},
        {false, true},  {false, true},  {false, false}, {false, true}, {false, false},
        {false, false}, {false, true},  {false, true},  {false, true}, {false, true}};
    // Opens a second time to catch state left behind by closing that would spoil the next opening.
    for (const bool open : {true, false, true}) {
        if (open)
            s.Phone().OpenInventory();
        else
            s.Phone().CloseInventory();
        s.Frame();
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(s.controls[i]->ActiveSelf(), open ? shown[i].first : shown[i].second)
                << "control " << i << (open ? " open" : " closed");
        EXPECT_EQ(s.Phone().mainInventoryPanel->ActiveSelf(), open);
        EXPECT_EQ(s.Phone().inventoryPanel->ActiveSelf(), open);
        // Closing leaves the block placement to its own controls.
        EXPECT_FALSE(s.taps->placement);
        // Quick slot images catch the finger only while the screen is open; otherwise they would
        // take touches meant for play.
        for (const auto& image : s.Phone().quickSlotsImage) EXPECT_EQ(image->raycastTarget, open);
    }
    // Guards the loop above, which would pass without checking anything if the list were empty.
    ASSERT_EQ(s.Phone().quickSlotsImage.size(), 6u);
}

// Another player's copy of the character never shows its inventory.
TEST(InventoryScreen, OnlyTheOwnerDrawsTheScreen) {
    IC ic(2, 1.0 / 60, ComponentSet::Client);
    // Brings player 1 to five units from player 0, near enough for player 0's phone to hold a copy
    // of that character.
    ic.MoveCharacter(ic.ServerCharacter(0).GetTransform().Position() + engine::Vec3(5, 0, 0), 1);
    ic.Settle(0.5);
    const InventoryManager* other = nullptr;
    // The phone holds two inventories, its own and the copy's; the one that is not its own is the
    // one under test.
    for (auto* inventory : ic.Phone(0).FindObjectsOfType<InventoryManager>())
        if (inventory != &ic.PhoneInventory(0)) other = inventory;
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->canvasTr->GetComponent<engine::Canvas>()->Enabled());
    // The counterpart that gives the check above its meaning: the owner's canvas is enabled even
    // though the inventory was never opened, since opening switches the panels and not the canvas.
    EXPECT_TRUE(ic.PhoneInventory(0).canvasTr->GetComponent<engine::Canvas>()->Enabled());
}

// One drag: the stacks before it, the two slots, the window flags in force and the stacks expected
// afterwards on both server and phone. Trailing empty slots may be left out, as both lists are
// padded before they are compared.
struct DragCase {
    const char* name;
    std::vector<Stack> before;
    int from;
    int to;  // a slot, or -1: off every slot
    // Run after the screen has been opened, so that opening cannot overwrite what it sets.
    std::function<void(InventoryManager&)> flags;
    std::vector<Stack> after;
};

// For the cases in which no container window is open.
const auto kPlain = [](InventoryManager&) {};

// A refused move is written as equal before and after lists. In the merge case 40 arrows are
// dropped on 30: the target takes 34 and is full at 64, and the other 6 stay in the source slot.
const DragCase DragCases[] = {
    {"AHoodOntoTheHeadSlotIsWorn",
     {{"Cloth Hood", 1}},
     0,
     IC::HeadSlot,
     kPlain,
     IC::Wearing({"Cloth Hood", 1})},
    {"AHoodOntoTheBodySlotStays",
     {{"Cloth Hood", 1}},
     0,
     IC::BodyArmorSlot,
     kPlain,
     {{"Cloth Hood", 1}}},
    {"AWornHoodOntoAnEmptySlotComesOff",
     IC::Wearing({"Cloth Hood", 1}),
     IC::HeadSlot,
     8,
     kPlain,
     {{}, {}, {}, {}, {}, {}, {}, {}, {"Cloth Hood", 1}}},
    {"AWornHoodOntoAnOccupiedSlotStays", IC::Wearing({"Cloth Hood", 1}, {{"Wood", 5}}),
     IC::HeadSlot, 0, kPlain, IC::Wearing({"Cloth Hood", 1}, {{"Wood", 5}})},
    {"StacksOfOneItemMerge",
     {{"Wooden Arrow", 40}, {}, {}, {}, {}, {}, {}, {"Wooden Arrow", 30}},
     0,
     7,
     kPlain,
     {{"Wooden Arrow", 6}, {}, {}, {}, {}, {}, {}, {"Wooden Arrow", 64}}},
    {"FromTheHotBarIntoTheBackpack",
     {{"Rock", 1, 40}},
     0,
     20,
     kPlain,
     [] {
         // Twenty-one entries make index 20 the last one. Slots 0 to 19 stay empty, which also
         // shows that the source slot was cleared.
         std::vector<Stack> after(21);
         // The durability of 40 has to travel with the rock; a move that made a fresh item would
         // fail here.
         after[20] = {"Rock", 1, 40};
         return after;
     }()},
    {"OffEverySlotNothingMoves", {{"Wood", 5}}, 0, -1, kPlain, {{"Wood", 5}}},
    {"OntoItselfNothingMoves", {{"Wood", 5}}, 0, 0, kPlain, {{"Wood", 5}}},
    {"InTheGraveWindowNothingMoves",
     {{"Wood", 5}},
     0,
     8,
     [](InventoryManager& i) { i.inGraveMenu = true; },
     {{"Wood", 5}}},
    {"InTheLootWindowNothingMoves",
     {{"Wood", 5}},
     0,
     8,
     [](InventoryManager& i) { i.inLooting = true; },
     {{"Wood", 5}}},
    {"InTheFurnaceWindowNoSlotTakesIt",
     {{"Wood", 5}},
     0,
     8,
     [](InventoryManager& i) { i.inFurnace = true; },
     {{"Wood", 5}}},
};

class InventoryDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(InventoryDrag, MovesOnlyWhatTheRulesAllow) {
    const DragCase& c = GetParam();
    Screen s;
    s.Stacks(c.before);
    s.Phone().OpenInventory();
    c.flags(s.Phone());
    s.Frame();
    // The target is measured before the drag starts, while its icon is at rest. The point for -1
    // lies near the left edge of the 1280 x 720 screen, away from the slots.
    s.Drag(c.from, c.to >= 0 ? s.Centre(c.to) : Vec2(4, 700));
    // The server holds the truth and the phone must agree with it, so a move shown only locally,
    // or one that was never pushed, fails one of these two lines.
    EXPECT_EQ(IC::Stacks(s.ic.ServerInventory()), IC::Padded(c.after));
    EXPECT_EQ(IC::Stacks(s.Phone()), IC::Padded(c.after));
    // The icon is back in its slot and catches the finger again.
    engine::GameObject& icon = *s.Phone().SlotAt(c.from)->GetGameObject().FindChild("Icon");
    // Checked after refused drops as well, where no change of stacks would otherwise reveal an
    // icon left hanging.
    EXPECT_EQ(icon.Parent(), &s.Phone().SlotAt(c.from)->GetGameObject());
    EXPECT_TRUE(icon.GetComponent<engine::Image>()->raycastTarget);
    // A drag must not count as a tap too, whichever window is open.
    EXPECT_TRUE(s.taps->calls.empty());
}

// The case names become test names, so they must be unique and contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Inventory, InventoryDrag, ::testing::ValuesIn(DragCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    const char* name;
    std::function<void(InventoryManager&)> flags;
    // The full list expected after both taps; empty means that the tap reaches no container.
    std::vector<std::string> calls;
    bool details;  // the detail panel shows the stack
};

// The 7 in each call is the tapped slot. Grave, furnace and loot bag expect neither a call nor the
// detail panel: the tap is swallowed there. The last case sets two flags at once, and storage wins
// over the recycler.
const TapCase TapCases[] = {
    {"PlainInventoryShowsTheDetails", kPlain, {}, true},
    {"StorageBox", [](InventoryManager& i) { i.inStorageMenu = true; }, {"storage(7)"}, false},
    {"Cabinet", [](InventoryManager& i) { i.inCabinetMenu = true; }, {"cabinet(7)"}, false},
    {"Grave", [](InventoryManager& i) { i.inGraveMenu = true; }, {}, false},
    {"RepairBench", [](InventoryManager& i) { i.inRepairBench = true; }, {"repair(7)"}, false},
    {"Furnace", [](InventoryManager& i) { i.inFurnace = true; }, {}, false},
    {"LootBag", [](InventoryManager& i) { i.inLooting = true; }, {}, false},
    {"Recycler", [](InventoryManager& i) { i.inRecycler = true; }, {"recycler(7)"}, false},
    {"ResearchTable", [](InventoryManager& i) { i.inRT = true; }, {"research(7)"}, false},
    {"TheFirstOpenContainerDecides",
     [](InventoryManager& i) { i.inStorageMenu = i.inRecycler = true; },
     {"storage(7)"},
     false},
};

class InventoryTap : public ::testing::TestWithParam<TapCase> {};

// Sets the flags of one case on an open screen, taps an empty slot and a filled one, then checks
// the recorder and the detail panel together, since a tap goes to one or the other.
TEST_P(InventoryTap, GoesToTheOpenContainer) {
    const TapCase& c = GetParam();
    Screen s;
    s.Stacks({{}, {}, {}, {}, {}, {}, {}, {"Wood", 5}});
    s.Phone().OpenInventory();
    c.flags(s.Phone());
    s.Frame();
    // Needs no check of its own: a call for the empty slot would appear in the list below as an
    // extra entry such as "storage(6)".
    s.Tap(6);  // empty: nothing anywhere
    s.Tap(7);
    EXPECT_EQ(s.taps->calls, c.calls);
    const ItemInteractionPanel& panel = *s.Phone().interactionPanel;
    EXPECT_EQ(panel.Panel->ActiveSelf(), c.details);
    // The panel's contents matter only when it is shown; the slot index is what later actions from
    // the panel work on.
    if (c.details) {
        EXPECT_EQ(panel.itemNameText->text, "Wood");
        EXPECT_EQ(s.Phone().currentSlotIndex, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Inventory, InventoryTap, ::testing::ValuesIn(TapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The storage flag alone would route this tap, as the StorageBox case shows, so the missing call
// can only be due to the closed screen.
TEST(InventoryTap, NothingWhileTheScreenIsClosed) {
    Screen s;
    s.Stacks({{"Wood", 5}});
    s.ic.PhoneInventory().inStorageMenu = true;
    s.Tap(0);
    EXPECT_TRUE(s.taps->calls.empty());
}

// The split dialog opened from the detail panel, driven through its own controls.
TEST(SplitDialog, OffersHalfAndTakesOnlyAmountsItCanSplit) {
    // Steps of one case run on the same dialog, so each starts from the amount the previous one
    // left. The amount is the value expected after the action.
    struct Step {
        const char* what;
        std::function<void(SplittingItemScript&)> act;
        int amount;
    };
    // A stack of 2 offers 1, which is minimum and maximum at once, so neither button moves it. A
    // stack of 9 offers 4, half rounded down. Plus makes it 5, typing 0 drops it to 1, and typing
    // 9 or a word shows 1 rather than the maximum of 8.
    const std::vector<std::pair<int, std::vector<Step>>> cases = {
        {2,
         {{"opened", [](SplittingItemScript&) {}, 1},
          {"plus stops at the maximum", [](SplittingItemScript& d) { d.OnClickAdd(); }, 1},
          {"minus stops at 1", [](SplittingItemScript& d) { d.OnClickReduce(); }, 1}}},
        {9,
         {{"opened", [](SplittingItemScript&) {}, 4},
          {"plus", [](SplittingItemScript& d) { d.OnClickAdd(); }, 5},
          {"typed 0", [](SplittingItemScript& d) { d.OnInputChanged("0"); }, 1},
          {"typed the whole stack", [](SplittingItemScript& d) { d.OnInputChanged("9"); }, 1},
          {"typed a word", [](SplittingItemScript& d) { d.OnInputChanged("lots"); }, 1},
          {"typed 8", [](SplittingItemScript& d) { d.OnInputChanged("8"); }, 8},
          {"slider", [](SplittingItemScript& d) { d.targetAmountSlider->SetValue(3); }, 3}}},
    };
    for (const auto& [amount, steps] : cases) {
        // A new screen for each amount, because confirming changes the inventory.
        Screen s;
        s.Stacks({{"Wood", amount}});
        s.Phone().OpenInventory();
        s.Frame();
        // The tap makes slot 0 the current one, and the dialog then works on that stack.
        s.Tap(0);
        s.Phone().OpenSplittingItemScript();
        SplittingItemScript& dialog = *s.Phone().splittingItemScript;
        ASSERT_TRUE(dialog.GetGameObject().ActiveSelf()) << amount;
        // One unit always stays behind: a stack of 9 can give away 8 at most.
        EXPECT_EQ(dialog.maximumAmount, amount - 1);
        EXPECT_EQ(dialog.currentAmountText->text, "You have: " + std::to_string(amount));
        for (const Step& step : steps) {
            step.act(dialog);
            // Buttons, typing and slider are three ways to set one amount, so after each step the
            // field, the slider and the text must all agree.
            EXPECT_EQ(dialog.amountToSplit, step.amount) << amount << " " << step.what;
            EXPECT_EQ(dialog.targetAmountSlider->Value(), step.amount) << step.what;
            EXPECT_EQ(dialog.targetAmountInputField->GetText(), std::to_string(step.amount))
                << step.what;
        }
        dialog.OnClickConfirmButton();
        s.ic.Settle();
        EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
        // The last step decides what is confirmed: 9 ends on 3, leaving 6 in slot 0 and putting 3
        // into slot 1, the first free one.
        const int split = steps.back().amount;
        EXPECT_EQ(IC::Stacks(s.ic.ServerInventory()),
                  IC::Padded({{"Wood", amount - split}, {"Wood", split}}));
    }
}

// With one unit the maximum would be 0, so there is no valid amount and the dialog stays hidden.
TEST(SplitDialog, AStackOfOneHasNone) {
    Screen s;
    s.Stacks({{"Wood", 1}});
    s.Phone().OpenInventory();
    s.Frame();
    s.Tap(0);
    s.Phone().OpenSplittingItemScript();
    EXPECT_FALSE(s.Phone().splittingItemScript->GetGameObject().ActiveSelf());
}

TEST(SplitDialog, AFullInventoryIsToldAndNothingIsSent) {
    Screen s;
    s.Stacks(IC::FullOfOthers());
    s.Phone().OpenInventory();
    s.Frame();
    s.Tap(0);
    s.Phone().OpenSplittingItemScript();
    // Counted just before confirming, so that only notices caused by the confirmation are compared
    // below.
    const std::size_t notices = IC::Notices(s.ic.Phone(0)).size();
    s.Phone().splittingItemScript->OnClickConfirmButton();
    s.ic.Settle();
    const auto shown = IC::Notices(s.ic.Phone(0));
    // Compares everything after the old count, so a second notice would fail as well as a missing
    // one.
    EXPECT_EQ(
        std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(notices), shown.end()),
        std::vector<std::string>{"Inventory is full"});
    EXPECT_EQ(IC::Stacks(s.ic.ServerInventory()), IC::Padded(IC::FullOfOthers()));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A touch that begins in the panel tips the target to the fixed angle as it moves; one that
// begins outside does nothing.
TEST(MoveTarget, TipsTheTargetWhileATouchMovesInItsPanel) {
    // Both touches end at the same point inside the panel; only where they begin differs, and that
    // alone must decide.
    for (const bool inside : {true, false}) {
        engine::test::UiFixture ui;
        engine::GameObject& area = ui.Panel("Area", engine::Rect{100, 100, 300, 300});
        engine::GameObject& target = ui.world.CreateObject("Target");
        auto& script = ui.world.CreateObject("Script").AddComponent<MoveTarget>();
        script.panel = area.GetComponent<engine::RectTransform>();
        script.target = &target;
        const Vec2 start = inside ? Vec2(200, 200) : Vec2(50, 50);
        ui.input.TouchDown(0, start);
        // The press gets its own frame, so the script sees where the touch began before it sees it
        // move.
        ui.Frame();
        ui.input.TouchMove(0, Vec2(200, 230));
        ui.Frame();
        const engine::Quat tipped = engine::EulerDegrees(MoveTarget::TiltDegrees, 0, 0);
        // Exact equality works because the tilt is a fixed angle and not a sum of movements. In
        // the outside case the target must still have its untouched rotation.
        EXPECT_EQ(target.GetTransform().Rotation() == tipped, inside);
    }
}

}  // namespace
}  // namespace game::test
