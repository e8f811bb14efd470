// The furnace, recycler and research table windows on the shipped character, drawn in a real
// window under a private Xvfb as the server's replies fill them: filled cells show their item's
// picture and amount, empty ones nothing; the on/off buttons their colour and label; the furnace
// its progress; the research table the cost and, with scrap enough, its button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "tests/drawing/DrawingWorld.hpp"

namespace game {
namespace {

using engine::test::PngImage;

// A colour within a few steps of (r, g, b).
auto Like(float r, float g, float b) {
    // Each channel is compared on its own and must differ by less than 12, so a red of 134 accepts
    // whole values from 123 to 145.
    return [r, g, b](const engine::Vec3& p) {
        return std::abs(p.x - r) < 12 && std::abs(p.y - g) < 12 && std::abs(p.z - b) < 12;
    };
}
// Red alone keeps the three apart: 134, 80 and 224, each with less than 12 either side, never
// overlap. A pixel therefore counts for one colour at most.
const auto kOn = Like(134, 56, 44), kOff = Like(80, 97, 53), kProgress = Like(224, 120, 44);

// Calls the opener's Target callbacks directly, in place of a server's reply. Each test then
// follows the same order: callback, Step, Shot, and checks on the pixels. A Shot taken without a
// Step after the callback could still show the earlier state.
class StationWindowDrawing : public test::DrawingWorld {
protected:
    MainOpener& Opener() {
        // The first call finds the opener and runs one Step before a test uses it; later calls
        // return the same pointer.
        if (!opener) {
            opener = Character().GetComponent<MainOpener>();
            Step();
        }
        return *opener;
    }
    int Id(const char* name) { return FindItemDefinition(world, name)->id; }
    std::shared_ptr<SlotData> Slot(int index, const char* item = nullptr, int amount = 0) {
        auto slot = std::make_shared<SlotData>();
        slot->Reset();
        slot->slotIndex = index;
        // Without an item the slot stays as Reset left it and the amount is ignored.
        if (item) {
            slot->itemId = Id(item);
            slot->amount = amount;
        }
        return slot;
    }
    // A cell shows its picture and amount when filled, and no picture when empty.
    void ExpectCell(const PngImage& image, engine::GameObject& cell, bool filled,
                    const std::string& what) {
        // For an empty cell just the missing picture is checked; its amount text is not looked at.
        EXPECT_EQ(ShowsPicture(image, *cell.FindChild("Icon")), filled) << what;
        if (filled) {
            EXPECT_TRUE(Lettered(image, *cell.FindChild("Amount"))) << what;
        }
    }
    // The on/off button in its colour over at least half of it, its label lettered.
    void ExpectOnOff(const PngImage& image, engine::GameObject& button, bool on) {
        const auto& text = button.Child(0)->GetComponent<engine::Text>()->text;
        EXPECT_EQ(text, on ? "TURN OFF" : "TURN ON");
        // Counts pixels of the colour that belongs to the expected state, so a button with the
        // right label but the wrong colour fails below.
        const int painted = on ? In(image, button, kOn) : In(image, button, kOff);
        // Half of a 200 by 56 button is 5600 pixels, and the rest is left for the label and edges.
        EXPECT_GT(painted, 200 * 56 / 2) << text;
        EXPECT_TRUE(Lettered(image, *button.Child(0))) << text;
    }

    // Starts null in each test, because gtest builds a new fixture object for each one.
    MainOpener* opener = nullptr;
};

TEST_F(StationWindowDrawing, TheFurnaceShowsItsCellsButtonAndProgress) {
    MainOpener& furnace = Opener();
    // A bare object without a furnace script is enough here, since the cells are filled by the
    // callbacks below.
    furnace.targetFurnace = &world.CreateObject("Furnace");
    // The loop below indexes this list up to CellCount, so it must have at least that many
    // entries. The empty cells sit between and after filled ones, so a cell drawn in the wrong
    // place shows up.
    const std::vector<std::pair<const char*, int>> cells = {
        {"Wood", 500}, {"Metal Ore", 30},       {nullptr, 0},
        {"Sulfur", 7}, {"Metal Fragments", 12}, {nullptr, 0}};
    // The furnace is filled by one callback per cell, with item id -1 for an empty one.
    for (int i = 0; i < InFurnaceScript::CellCount; ++i)
        furnace.TargetOpenFurnaceCallback(i, cells[i].first ? Id(cells[i].first) : -1,
                                          cells[i].second, false);
    Step();
    PngImage image = Shot("furnace_window.png");
    // Stops here when there is no image, as the pixel checks would mean nothing.
    ASSERT_GT(image.height, 0);
    ASSERT_TRUE(furnace.FurnacePanel->ActiveInHierarchy());
    ASSERT_EQ(furnace.itemsInFurnace.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        ExpectCell(image, furnace.itemsInFurnace[i]->GetGameObject(), cells[i].first != nullptr,
                   "cell " + std::to_string(i));
    engine::GameObject& button = furnace.onOffBtnImage->GetGameObject();
    ExpectOnOff(image, button, false);
    engine::GameObject& bar = furnace.smeltingBG.at(0)->GetGameObject();
    // Nothing has been smelted yet, so the bar must not have a single pixel in the progress
    // colour.
    EXPECT_EQ(In(image, bar, kProgress), 0);

    // Lit, two steps into a cycle of three.
    furnace.TargetUpdateIsOn(true);
    furnace.TargetSendSmeltingStep(2);
    Step();
    image = Shot("furnace_window_on.png");
    ExpectOnOff(image, button, true);
    const engine::Rect track = engine::test::WindowRect(bar, image.height);
    // The share of the bar's rectangle painted in the progress colour. Step 2 of 3 should give
    // about 0.67; the bounds 0.55 and 0.8 rule out one step (0.33) and a full bar (1.0) while
    // leaving room for edges.
    const float filled = float(In(image, bar, kProgress)) / (track.width * track.height);
    EXPECT_GT(filled, 0.55f);
    EXPECT_LT(filled, 0.8f);
    EXPECT_FALSE(world.GetLog().Contains("not found")) << "a picture is missing";
}

// Unlike the furnace, the recycler gets all its cells in one callback, as a list of inputs and a
// list of outputs.
TEST_F(StationWindowDrawing, TheRecyclerShowsItsInputsOutputsAndButton) {
    MainOpener& recycler = Opener();
    SlotDataList inputs, outputs;
    for (int i = 0; i < RecyclerLootScript::SlotCount; ++i) {
        // Input 0 holds 3 Gears; outputs 0 and 1 hold 10 Scrap and 20 Metal Fragments. The
        // remaining slots are empty, and the loop after the shot expects exactly this pattern.
        inputs.Add(i == 0 ? *Slot(i, "Gears", 3) : *Slot(i));
        outputs.Add(i < 2 ? *Slot(i, i == 0 ? "Scrap" : "Metal Fragments", 10 * (i + 1))
                          : *Slot(i));
    }
    recycler.TargetOpenRecyclerCallback(inputs, outputs);
    Step();
    PngImage image = Shot("recycler_window.png");
    ASSERT_GT(image.height, 0);
    ASSERT_TRUE(recycler.RecyclerPanel->ActiveInHierarchy());
    for (int i = 0; i < RecyclerLootScript::SlotCount; ++i) {
        ExpectCell(image, recycler.inputInRecycler.at(i)->GetGameObject(), i == 0,
                   "input " + std::to_string(i));
        ExpectCell(image, recycler.outputInRecycler.at(i)->GetGameObject(), i < 2,
                   "output " + std::to_string(i));
    }
    engine::GameObject& button = recycler.onOffRecyclerBtnImage->GetGameObject();
    // The open callback carries no on/off state, so the button is expected to be off until the
    // update below.
    ExpectOnOff(image, button, false);
    recycler.TargetUpdateIsOnRecyclerUI(true);
    Step();
    // Needs a new shot, because the earlier image was taken before the button changed.
    ExpectOnOff(Shot("recycler_window_on.png"), button, true);
}

TEST_F(StationWindowDrawing, TheResearchTableShowsItsCellsCostAndButton) {
    MainOpener& table = Opener();
    const Inventory_Script& box = *FindItemDefinition(world, "Large Wooden Box");
    // With a cost of 1 the short pass would put 0 scrap in the table, yet the scrap cell is
    // expected to be filled in both passes.
    ASSERT_GT(box.researchCost, 1);
    // Scrap short of the cost, then enough.
    for (const int scrap : {box.researchCost - 1, box.researchCost}) {
        // The item goes in slot 0 and the scrap in slot 1. Both passes use the same opener, so the
        // second also checks that an open window is refreshed.
        table.TargetOpenRTCallback(Slot(0, "Large Wooden Box", 1), Slot(1, "Scrap", scrap));
        Step();
        const PngImage image = Shot("research_table_" + std::to_string(scrap) + ".png");
        ASSERT_GT(image.height, 0);
        ASSERT_TRUE(table.ResearchTablePanel->ActiveInHierarchy());
        EXPECT_TRUE(ShowsPicture(image, *table.inputItem->GetGameObject().FindChild("Icon")));
        ExpectCell(image, table.inputScrap->GetGameObject(), true, "scrap");
        EXPECT_EQ(table.researchCostText->text, "x" + std::to_string(box.researchCost));
        EXPECT_TRUE(Lettered(image, table.researchCostText->GetGameObject()));
        // Scrap equal to the cost is already enough, so the two passes sit on either side of the
        // limit.
        const bool enough = scrap >= box.researchCost;
        // An assertion, because the button's label is examined next and can be seen only while the
        // button is active.
        ASSERT_EQ(table.beginResearchBtn->ActiveInHierarchy(), enough);
        if (enough) {
            EXPECT_TRUE(Lettered(image, *table.beginResearchBtn->Child(0)));
        }
    }
    // An empty table: no pictures, no cost, no button.
    table.TargetOpenRTCallback(Slot(0), Slot(1));
    // The window was last filled with enough scrap, so this also checks that the pictures, the
    // cost and the button are taken away again.
    Step();
    const PngImage image = Shot("research_table_empty.png");
    ExpectCell(image, table.inputItem->GetGameObject(), false, "item");
    ExpectCell(image, table.inputScrap->GetGameObject(), false, "scrap");
    EXPECT_EQ(table.researchCostText->text, "N/A");
    EXPECT_FALSE(table.beginResearchBtn->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
