/*
 * Drives the UI controls the way a player would and checks the values and callbacks that result.
 * Touches, text and keys are queued on the fixture's input and take effect when Frame steps the
 * world; Tap spends one frame on the press and one on the release. Listeners append to local
 * vectors, so the tests can check the order of calls as well as their number. The last test covers
 * immediate drawing, where a behaviour issues its boxes anew in each frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/GuiBehaviour.hpp"
#include "engine/present/ui/ImmediateGui.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "engine/present/ui/ToggleGroup.hpp"
#include "tests/present/UiFixture.hpp"

namespace engine::test {
namespace {

TEST(UiButton, ListenersComeAndGoAtRunTimeAndNeedInteractable) {
    UiFixture f;
    auto& button = f.Panel("Hit", {0, 0, 100, 100}).AddComponent<Button>();
    std::vector<std::string> calls;
    ListenerId first = button.onClick.AddListener([&] { calls.push_back("first"); });
    ListenerId removing = 0;
    removing = button.onClick.AddListener([&] {
        calls.push_back("second");
        button.onClick.RemoveListener(first);  // takes effect from the next click
    });
    button.onPointerDown.AddListener([&](const PointerEventData&) { calls.push_back("down"); });
    button.onPointerUp.AddListener([&](const PointerEventData&) { calls.push_back("up"); });

    // In the first tap both click listeners run, although the second removes the first during that
    // very click. The second tap then logs only "second" after its down and up.
    f.Tap({50, 50});
    f.Tap({50, 50});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"down", "up", "first", "second", "down", "up", "second"}));
    button.onClick.RemoveListener(removing);
    calls.clear();
    // The down and up listeners are still attached, so an empty log shows that a button that is
    // not interactable silences these events too, not just clicks.
    button.interactable = false;
    f.Tap({50, 50});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(f.ui.HitTest({50, 50}), &button.GetGameObject());  // still blocks the touch

    // Released elsewhere: up without a click.
    button.interactable = true;
    // The press and release fall in separate frames. The up event still goes to the button that
    // was pressed, but a click also needs the release to be over it.
    f.input.TouchDown(0, {50, 50});
    f.Frame();
    f.input.TouchUp(0, {500, 500});
    f.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST(UiToggle, GroupKeepsOneOnAndTellsListeners) {
    UiFixture f;
    GameObject& panel = f.Panel("Quality", {0, 0, 400, 100});
    auto& group = panel.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles cover x 0..50, 100..150 and 200..250, so the taps at 125 and 225 land on the
        // second and third.
        auto& toggle = f.Panel("T" + std::to_string(i), panel, {float(i) * 100, 0, 50, 50})
                           .AddComponent<Toggle>();
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        toggle.onValueChanged.AddListener(
            [&, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    // Turning the first one on silently keeps the log empty, so it will hold only what the tap
    // causes. The toggle losing its place reports first, then the new one.
    toggles[0]->SetIsOnWithoutNotify(true);
    f.Tap({125, 25});
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[1]});

    changes.clear();
    f.Tap({125, 25});  // the last one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(changes.empty());

    // With this set, the same tap that had no effect before turns the last active toggle off.
    group.allowSwitchOff = true;
    f.Tap({125, 25});
    EXPECT_FALSE(group.AnyTogglesOn());

    toggles[2]->interactable = false;
    f.Tap({225, 25});
    EXPECT_FALSE(toggles[2]->IsOn());
}

TEST(UiInputField, LimitsContentAndEndsEditOnEnterOrTapElsewhere) {
    UiFixture f;
    auto& field = f.Panel("Nick", {0, 0, 300, 40}).AddComponent<InputField>();
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });

    f.input.PushText("ignored");  // not focused yet
    f.Frame();
    EXPECT_EQ(field.GetText(), "");

    // The tap gives the field keyboard focus and also makes its object the UI's selected one.
    f.Tap({10, 10});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(f.ui.CurrentSelected(), &field.GetGameObject());
    f.input.PushText("ж1234567");  // characters, not bytes, count toward the limit
    f.Frame();
    EXPECT_EQ(field.GetText(), "ж1234");
    // The press removes one whole character, and the release that follows in the same frame
    // removes nothing more.
    f.input.PushKey(Key::Backspace, true);
    f.input.PushKey(Key::Backspace, false);
    f.Frame();
    EXPECT_EQ(field.GetText(), "ж123");
    f.input.PushKey(Key::Enter, true);
    f.Frame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ж123"});

    f.Tap({10, 10});
    // The tap on the field began a second edit, and this one ends it, so the listener is called
    // although the text did not change.
    f.Tap({600, 600});  // off the field
    EXPECT_EQ(ended.size(), 2u);

    // Text set from code is cut to the limit of 5 just as typed text is.
    field.SetText("far too long");
    EXPECT_EQ(field.GetText(), "far t");

    struct Case {
        InputField::ContentType type;
        std::string typed, expected;
    };
    // An integer field drops letters and the point but keeps the leading minus. A decimal field
    // keeps only the first point, so "1.2.3x" becomes "1.23". A password field stores the text as
    // typed.
    std::vector<Case> cases{{InputField::ContentType::IntegerNumber, "-1a2.5", "-125"},
                            {InputField::ContentType::DecimalNumber, "1.2.3x", "1.23"},
                            {InputField::ContentType::Password, "abc", "abc"}};
    for (const auto& c : cases) {
        // Zero means no limit. The type is set before typing because characters are filtered as
        // they come in.
        field.characterLimit = 0;
        field.contentType = c.type;
        field.SetTextWithoutNotify("");
        field.ActivateInputField();
        field.Type(c.typed);
        EXPECT_EQ(field.GetText(), c.expected);
        field.DeactivateInputField();
    }
    // This relies on the password case being the last in the table: the text is still "abc", shown
    // as one star per character.
    EXPECT_EQ(field.DisplayText(), "***");
}

TEST(UiSlider, PressAndDragSetTheValueWithinItsRange) {
    UiFixture f;
    auto& slider = f.Panel("Scale", {100, 100, 200, 20}).AddComponent<Slider>();
    slider.minValue = 0.25f;
    slider.maxValue = 1.25f;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The slider spans x 100..300, so 200 is halfway: 0.25 + 0.5 * (1.25 - 0.25) = 0.75. Dragging
    // to 400 is clamped to 1.25, and releasing there reports no further change.
    f.input.TouchDown(0, {200, 110});
    f.Frame();
    f.input.TouchMove(0, {400, 110});  // past the end
    f.Frame();
    f.input.TouchUp(0, {400, 110});
    f.Frame();
    EXPECT_EQ(values, (std::vector<float>{0.75f, 1.25f}));
    slider.wholeNumbers = true;
    slider.SetValue(0.4f);
    EXPECT_EQ(slider.Value(), 0.25f);  // rounds to 0, then clamped to the minimum
}

TEST(UiDropdown, TapOpensTheListAndAnOptionChooses) {
    UiFixture f;
    auto& dropdown = f.Panel("Resolution", {100, 500, 200, 30}).AddComponent<Dropdown>();
    dropdown.options = {"720", "1280", "1720", "Native"};
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int i) { chosen.push_back(i); });
    f.Tap({150, 515});
    ASSERT_TRUE(dropdown.IsExpanded());
    // Items stack below the dropdown, 30 units each: item 2 spans 410..440.
    f.Tap({150, 425});
    // Items run downwards from y 500: item 0 spans 470..500 and item 1 spans 440..470, so the tap
    // at 425 picks item 2. The listener gets the index, and the caption shows that option's text.
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(dropdown.CaptionText(), "1720");

    f.Tap({150, 515});
    f.Tap({900, 100});  // outside: closes without a choice
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen.size(), 1u);
}

// Draws a message in a box three times as wide and one and a half times as high as its text,
// centred across the screen. The measured size is kept in a member so that the test can compare it
// with what was drawn.
class Notice : public GuiBehaviour {
public:
    std::string message = "Wrong code";
    Vec2 measured{0};
    void OnGui(ImmediateGui& gui) override {
        GuiStyle style;
        style.fontSize = 20;
        style.background = {0, 0, 0, 0.5f};
        measured = gui.CalcSize(message, style);
        Vec2 box = measured * Vec2(3, 1.5f);
        gui.Box({(gui.ScreenWidth() - box.x) / 2, 10, box.x, box.y}, message, style);
    }
};

TEST(ImmediateGui, DrawsMeasuredBoxesEveryFrameWhileEnabled) {
    UiFixture f;
    auto& notice = f.world.CreateObject("HUD").AddComponent<Notice>();
    f.Frame();
    EXPECT_GT(notice.measured.x, 50);
    EXPECT_GT(notice.measured.y, 10);
    const auto& commands = f.presentation.LastUiDrawList().commands;
    // A single Box call gives two draw commands, and the first has the full box as its rectangle.
    // Its centre is at 500 because the fixture's screen is 1000 wide.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NEAR(commands[0].rect.width, notice.measured.x * 3, 1e-3);
    EXPECT_NEAR(commands[0].rect.Center().x, 500, 1e-3);
    EXPECT_EQ(f.presentation.LastUiDrawList().FindText("Wrong code").size(), 1u);

    // Measured at the same font size of 20 that Notice uses, so only the length of the text
    // differs.
    Vec2 longer = f.presentation.GetFonts().Measure("Wrong code, twice as long", 20);
    EXPECT_GT(longer.x, notice.measured.x);
    // Nothing drawn earlier is kept: once the behaviour is disabled, the next frame's list is
    // empty.
    notice.SetEnabled(false);
    f.Frame();
    EXPECT_TRUE(f.presentation.LastUiDrawList().commands.empty());
}

}  // namespace
}  // namespace engine::test
