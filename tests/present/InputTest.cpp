/*
 * Feeds touches, keys and mouse events into the input layer and checks what a frame sees of them.
 * Events are queued first and take effect with the next frame, begun by BeginFrame on a bare Input
 * or by the UI fixture's Frame, so each test pushes events, advances and then looks. The later
 * tests go one level up, to the on-screen joystick and to desktop controls that turn keys and
 * mouse into fingers on the same buttons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/present/input/Joystick.hpp"
#include "engine/present/ui/Button.hpp"
#include "tests/present/UiFixture.hpp"

namespace engine::test {
namespace {

std::vector<TouchPhase> Phases(const Input& input) {
    std::vector<TouchPhase> phases;
    for (const Touch& t : input.Touches()) phases.push_back(t.phase);
    return phases;
}

TEST(InputTouches, PhasesChangeOncePerFrameSoQuickTapsAreSeen) {
    Input input;
    input.TouchDown(0, {10, 10});
    input.TouchUp(0, {10, 10});  // the same frame
    input.BeginFrame();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Began});
    // The release was pushed before the first frame but is held back until this one, so Began is
    // not lost.
    input.BeginFrame();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Ended});
    input.BeginFrame();
    EXPECT_TRUE(input.Touches().empty());

    input.TouchDown(1, {0, 0});
    input.BeginFrame();
    input.TouchMove(1, {5, 0});
    input.TouchMove(1, {8, 2});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // Both moves fall into one frame and are merged: the delta runs from (0, 0) to (8, 2), not
    // just over the last move of (3, 2).
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(8, 2));
    input.BeginFrame();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Stationary});
    EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(0, 0));
    input.PushPointer({Input::PointerInput::Kind::Cancel, 1, {8, 2}});
    input.BeginFrame();
    EXPECT_EQ(Phases(input), std::vector<TouchPhase>{TouchPhase::Canceled});
}

TEST(InputKeys, DownUpAndTheKeyboardAxis) {
    Input input;
    input.PushKey(Key::W, true);
    input.PushKey(Key::D, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    // Two keys at once would give (1, 1) with a length of about 1.41; the axis is brought back to
    // length 1, so diagonals are not faster.
    EXPECT_NEAR(glm::length(input.KeyboardAxis()), 1, 1e-5);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    input.PushKey(Key::W, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    // D is still held, so the axis points fully to the right again.
    EXPECT_EQ(input.KeyboardAxis(), Vec2(1, 0));
}

TEST(Joystick, FollowsItsFingerAndFallsBackToTheKeyboard) {
    UiFixture f;
    // A square of 200 has its centre at (100, 100) and a radius of 100, which the finger positions
    // below are measured against.
    GameObject& base = f.Panel("Joystick", {0, 0, 200, 200});
    auto& stick = base.AddComponent<Joystick>();
    f.input.TouchDown(0, {100, 100});
    f.Frame();
    f.input.TouchMove(0, {150, 100});  // half the radius, below the drag threshold's concern
    f.Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5);
    f.input.TouchMove(0, {100, 400});
    f.Frame();
    // The finger is 300 above the centre, three times the radius, and the value is capped at 1.
    EXPECT_NEAR(stick.Vertical(), 1, 1e-5);
    f.input.TouchUp(0, {100, 400});
    f.Frame();
    EXPECT_EQ(stick.Value(), Vec2(0));
    f.input.PushKey(Key::A, true);
    f.Frame();
    EXPECT_EQ(stick.Value(), Vec2(-1, 0));
}

TEST(DesktopControls, KeysAndClicksPressTheSameButtonsAsFingers) {
    UiFixture f;
    auto& hit = f.Panel("Hit", {800, 100, 100, 100}).AddComponent<Button>();
    auto& jump = f.Panel("JumpButton", {800, 300, 100, 100}).AddComponent<Button>();
    int hits = 0, jumps = 0;
    // Counted on the press, while jumps are counted on the click and so need the release too.
    hit.onPointerDown.AddListener([&](const PointerEventData&) { ++hits; });
    jump.onClick.AddListener([&] { ++jumps; });
    DesktopControls& desktop = f.presentation.Desktop();
    // The binding goes by the object's name, so it must match the panel created above.
    desktop.BindKey(Key::Space, "JumpButton");

    desktop.KeyChanged(Key::Space, true);
    f.Frame();
    desktop.KeyChanged(Key::Space, false);
    f.Frame();
    EXPECT_EQ(jumps, 1);

    // Mouse as a finger outside look mode.
    desktop.MouseButton(true, {850, 350});
    f.Frame();
    desktop.MouseButton(false, {850, 350});
    f.Frame();
    EXPECT_EQ(jumps, 2);

    // Look mode: movement drags a finger that started off the UI; a click holds the hit button.
    desktop.KeyChanged(Key::Tab, true);
    desktop.MouseMotion({0, 0}, {30, -10});
    desktop.MouseButton(true, {0, 0});
    f.Frame();
    EXPECT_TRUE(desktop.LookMode());
    // The click was at (0, 0), far from the Hit panel: in look mode the position is ignored and
    // the press goes to that button.
    EXPECT_EQ(hits, 1);
    const Touch* look = f.input.FindTouch(DesktopControls::kLookFinger);
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(f.ui.TouchStartedOverUi(DesktopControls::kLookFinger));
    EXPECT_TRUE(f.ui.TouchStartedOverUi(DesktopControls::kHitFinger));
    desktop.MouseMotion({0, 0}, {5, 5});
    f.Frame();
    look = f.input.FindTouch(DesktopControls::kLookFinger);
    ASSERT_NE(look, nullptr);
    // Only this frame's motion; the earlier (30, -10) is not added in.
    EXPECT_EQ(look->deltaPosition, Vec2(5, 5));
}

}  // namespace
}  // namespace engine::test
