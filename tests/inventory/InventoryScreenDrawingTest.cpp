// The inventory screen of a joined player, drawn in a real window under a private Xvfb: the
// HUD's inventory button opens it over the play controls, and every slot holding an item shows
// that item's picture and amount; the HUD's own hot-bar row hides beneath the screen's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/player/CharacterRig.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/ScreenPixels.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using IC = InventoryCluster;

TEST(InventoryScreenDrawing, TheHudButtonOpensTheScreenAndEachSlotShowsItsItemsPicture) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    IC ic(1, 1.0 / 60, ComponentSet::Client);
    engine::World& phone = ic.Phone(0);
    engine::Presentation& presentation = engine::Presentation::Of(phone);
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(fs::path(FH_SOURCE_DIR) / "data")));
    CharacterRig::AddOwnerControls(ic.PhoneCharacter());
    std::vector<Stack> stacks = IC::Wearing({"Cloth Hood", 1, 50}, {{"Wood", 500},
                                                                    {"Stone Hatchet", 1, 40},
                                                                    {},
                                                                    {},
                                                                    {},
                                                                    {},
                                                                    {"Metal Fragments", 75},
                                                                    {"Bandage", 3}});
    ic.SetSlots(stacks);
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();

    engine::GameObject& button = *ic.PhoneCharacter().FindChild("PlayerCanvas/InvButton");
    ASSERT_TRUE(button.ActiveInHierarchy());
    const engine::Vec2 at = button.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    presentation.GetInput().TouchDown(0, at);
    ic.Settle(1.0 / 60);
    presentation.GetInput().TouchUp(0, at);
    ic.Settle(0.1);
    InventoryManager& inventory = ic.PhoneInventory();
    ASSERT_TRUE(inventory.isOpened);
    EXPECT_FALSE(button.ActiveSelf());  // the screen hides the button that opened it

    const fs::path shot = fs::path(FH_BINARY_DIR) / "inventory_screen.png";
    ASSERT_TRUE(presentation.SaveScreenshot(shot));
    const engine::test::PngImage image = engine::test::PngImage::Load(shot);
    ASSERT_GT(image.height, 0);
    for (int position = 0; position < IC::SlotCount; ++position) {
        engine::GameObject& slot = inventory.SlotAt(position)->GetGameObject();
        const engine::Rect icon = engine::test::WindowRect(*slot.FindChild("Icon"), image.height);
        const int pictured = engine::test::CountPixels(image, icon, engine::test::Pictured);
        const bool held = !stacks[static_cast<std::size_t>(position)].item.empty();
        if (held) {
            EXPECT_GT(pictured, int(icon.width * icon.height) / 12) << "slot " << position;
        } else if (position >= 6) {  // the hot bar's slots lie over the play controls' own
            EXPECT_EQ(pictured, 0) << "slot " << position;
        }
        const auto* amount = slot.FindChild("Amount")->GetComponent<engine::Text>();
        if (held && stacks[static_cast<std::size_t>(position)].amount > 1) {
            const engine::Rect text =
                engine::test::WindowRect(amount->GetGameObject(), image.height);
            EXPECT_GT(engine::test::CountPixels(image, text, engine::test::Light), 8)
                << "slot " << position;
        }
    }
    EXPECT_FALSE(phone.GetLog().Contains("not found")) << "a picture is missing";

    // The screen's own hot-bar row stands in for the HUD's, which stays hidden beneath it: the
    // end of the HUD's first slot that reaches past the screen's row shows the wood's picture
    // only once the screen has closed.
    engine::GameObject& hudRow = *ic.PhoneCharacter().FindChild("PlayerCanvas/QuickSlotPanel");
    EXPECT_FALSE(hudRow.ActiveInHierarchy());
    engine::GameObject& vitals = *ic.PhoneCharacter().FindChild("PlayerCanvas/Indicators");
    EXPECT_FALSE(vitals.ActiveInHierarchy());
    engine::GameObject& close = *inventory.inventoryPanel->FindChild("Close");
    const engine::Vec2 closeAt = close.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    presentation.GetInput().TouchDown(0, closeAt);
    ic.Settle(1.0 / 60);
    presentation.GetInput().TouchUp(0, closeAt);
    ic.Settle(0.1);
    ASSERT_FALSE(inventory.isOpened);
    ASSERT_TRUE(hudRow.ActiveInHierarchy());
    EXPECT_TRUE(vitals.ActiveInHierarchy());
    const fs::path closedShot = fs::path(FH_BINARY_DIR) / "inventory_screen_closed.png";
    ASSERT_TRUE(presentation.SaveScreenshot(closedShot));
    const engine::test::PngImage closed = engine::test::PngImage::Load(closedShot);
    const engine::Rect first = engine::test::WindowRect(*hudRow.Child(0), image.height);
    const engine::Rect screenRow =
        engine::test::WindowRect(*inventory.SlotAt(0)->GetGameObject().Parent(), image.height);
    ASSERT_LT(first.x, screenRow.x);
    const engine::Rect strip{first.x, first.y, screenRow.x - first.x, first.height};
    EXPECT_EQ(engine::test::CountPixels(image, strip, engine::test::Pictured), 0);
    EXPECT_GT(engine::test::CountPixels(closed, strip, engine::test::Pictured), 100);
}

}  // namespace
}  // namespace game::test
