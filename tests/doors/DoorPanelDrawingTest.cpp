// The door panel and the keypad on the shipped character, drawn in a real window under a private
// Xvfb: the panel's open button beside the health panel, then the keypad with two digits lit.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "game/app/ProgramData.hpp"
#include "game/building/CodeLockEntering.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Pixels close to the colour (r, g, b).
int PixelsLike(const engine::test::PngImage& image, float r, float g, float b) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const engine::Vec3 p = image.At(x, y);
            if (std::abs(p.x - r) < 20 && std::abs(p.y - g) < 20 && std::abs(p.z - b) < 20) ++count;
        }
    return count;
}

TEST(DoorPanelDrawing, TheDoorPanelAndTheKeypadAreDrawn) {
    engine::test::XvfbDisplay display;
    if (!display.Running()) GTEST_SKIP() << display.Error();
    const fs::path data = fs::path(FH_SOURCE_DIR) / "data";
    engine::World world(engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true});
    engine::Assets& assets = engine::Assets::Of(world);
    assets.SetCatalogue(ProgramData::Load(data, ComponentSet::Client).catalogue);
    engine::Presentation& presentation = engine::Presentation::Of(world);
    ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(data)));

    engine::GameObject& body = *assets.Instantiate("Character");
    body.FindChild("PlayerCanvas")->SetActive(true);
    ShowTargetHealth& panel = *body.GetComponent<ShowTargetHealth>();
    engine::GameObject& door = *assets.Instantiate("Deploy_WoodenDoor");
    world.Step(1.0 / 30);
    panel.currentTargetObject = &door;
    panel.TargetSendBlockInfo(150, -1);
    panel.TargetSendDoorInfo(true, true, false, false);
    world.Step(1.0 / 30);
    const fs::path doorShot = fs::path(FH_BINARY_DIR) / "door_panel.png";
    ASSERT_TRUE(presentation.SaveScreenshot(doorShot));
    const auto doorImage = engine::test::PngImage::Load(doorShot);
    // The open and add-lock buttons, 220 x 50 canvas units each, at least half their size.
    EXPECT_GT(PixelsLike(doorImage, 60, 140, 60), 220 * 50 / 2);
    EXPECT_GT(PixelsLike(doorImage, 60, 90, 140), 220 * 50 / 2);

    panel.TargetOpenCodeLockPanel();
    auto& keypad = *panel.CodeLockPanel->GetComponent<CodeLockEntering>();
    keypad.EnterCodeNumber(4);
    keypad.EnterCodeNumber(2);
    world.Step(1.0 / 30);
    const fs::path keypadShot = fs::path(FH_BINARY_DIR) / "door_keypad.png";
    ASSERT_TRUE(presentation.SaveScreenshot(keypadShot));
    // Two lit indicators of 30 x 30 canvas units.
    const int lit = PixelsLike(engine::test::PngImage::Load(keypadShot), 255, 210, 74);
    EXPECT_GT(lit, 2 * 30 * 30 / 2);
    EXPECT_LT(lit, 3 * 30 * 30 * 2);
}

}  // namespace
}  // namespace game
