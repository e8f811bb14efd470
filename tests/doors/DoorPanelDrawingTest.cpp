// The door panel and the keypad on the shipped character, drawn in a real window under a private
// Xvfb: the panel's open button beside the health panel, then the keypad with two digits lit.
#include <gtest/gtest.h>

#include "game/building/CodeLockEntering.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "tests/drawing/DrawingWorld.hpp"
#include "tests/present/PngImage.hpp"

namespace game {
namespace {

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

class DoorPanelDrawing : public test::DrawingWorld {};

TEST_F(DoorPanelDrawing, TheDoorPanelAndTheKeypadAreDrawn) {
    engine::GameObject& body = Character();
    ShowTargetHealth& panel = *body.GetComponent<ShowTargetHealth>();
    engine::GameObject& door = *assets.Instantiate("Deploy_WoodenDoor");
    world.Step(1.0 / 30);
    panel.currentTargetObject = &door;
    panel.TargetSendBlockInfo(150, -1);
    panel.TargetSendDoorInfo(true, true, false, false);
    world.Step(1.0 / 30);
    const auto doorImage = Shot("door_panel.png");
    // The open and add-lock buttons, 220 x 50 canvas units each, at least half their size.
    EXPECT_GT(PixelsLike(doorImage, 60, 140, 60), 220 * 50 / 2);
    EXPECT_GT(PixelsLike(doorImage, 60, 90, 140), 220 * 50 / 2);

    panel.TargetOpenCodeLockPanel();
    auto& keypad = *panel.CodeLockPanel->GetComponent<CodeLockEntering>();
    keypad.EnterCodeNumber(4);
    keypad.EnterCodeNumber(2);
    world.Step(1.0 / 30);
    // Two lit indicators of 30 x 30 canvas units.
    const int lit = PixelsLike(Shot("door_keypad.png"), 255, 210, 74);
    EXPECT_GT(lit, 2 * 30 * 30 / 2);
    EXPECT_LT(lit, 3 * 30 * 30 * 2);
}

}  // namespace
}  // namespace game
