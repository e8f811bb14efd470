/*
 * Checks how on-screen notices are sized, stacked, faded and removed. Most tests build messages
 * with Notice and hand them to Pass with an explicit time, so no world or clock is involved. A
 * pass both lays out and prunes the list it is given, so successive calls on one list must use
 * rising times. The last test goes through real worlds instead, from ShowMessage to the text in
 * the client's draw list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/UiDrawList.hpp"
#include "game/core/HUDMessage.hpp"

namespace game {
namespace {

// A fixed font metric: 10 pixels a character, 20 high.
engine::Vec2 Measure(const std::string& text) {
    return {10.0f * static_cast<float>(text.size()), 20.0f};
}

// Values copied during the draw callback, since the pass may remove the message from the list
// before it returns.
struct Drawn {
    std::string text;
    engine::Rect rect;
    float alpha;
};

// Runs one pass on a 1000 x 800 screen and returns what was drawn, in drawing order. The caller's
// list is changed: expired messages are gone from it afterwards.
std::vector<Drawn> Pass(std::vector<HUDMessage::MessageInstance>& messages, double now) {
    std::vector<Drawn> drawn;
    HUDMessage::Pass(messages, now, 1000, 800, [&](const HUDMessage::MessageInstance& m) {
        drawn.push_back({m.message, m.rect, m.style.textColor.a});
    });
    return drawn;
}

HUDMessage::MessageInstance Notice(const std::string& text, double at) {
    return HUDMessage::MakeMessage(text, at, Measure(text), HUDMessage::MakeStyle());
}

// Widths follow from the fixed metric: 17 characters make 170 pixels and a box of 510, 9 make 270
// and 10 make 300. Each slot is 30 + 10 = 40 pixels above the last, hence 125, 85 and 45.
TEST(HUDMessage, ThreeNoticesStackNewestLowestInTheTopOfTheScreen) {
    std::vector<HUDMessage::MessageInstance> messages = {
        Notice("Wrong code", 0.0), Notice("+Wood(50)", 0.1), Notice("Inventory is full", 0.2)};
    // Boxes three times the text's width and one and a half times its height.
    EXPECT_EQ(messages[0].rect.width, 300);
    EXPECT_EQ(messages[0].rect.height, 30);

    const auto drawn = Pass(messages, 0.3);
    ASSERT_EQ(drawn.size(), 3u);
    // Newest first, centred across, in the top 35 % of 800 pixels: (280 - 30) / 2 = 125.
    EXPECT_EQ(drawn[0].text, "Inventory is full");
    EXPECT_EQ(drawn[0].rect, (engine::Rect{(1000 - 510) / 2.0f, 125, 510, 30}));
    // Each older box a box height plus 10 pixels higher.
    EXPECT_EQ(drawn[1].text, "+Wood(50)");
    EXPECT_EQ(drawn[1].rect, (engine::Rect{(1000 - 270) / 2.0f, 85, 270, 30}));
    EXPECT_EQ(drawn[2].text, "Wrong code");
    EXPECT_EQ(drawn[2].rect, (engine::Rect{(1000 - 300) / 2.0f, 45, 300, 30}));

    // The oldest goes first (drawn once more in the pass that removes it); the rest move down.
    const auto last = Pass(messages, 1.05);
    EXPECT_EQ(last.size(), 3u);
    ASSERT_EQ(messages.size(), 2u);
    // Slots are counted from the newest, so losing the oldest leaves the others at 125 and 85. By
    // 1.25 both are older than a second, and one pass removes them together.
    const auto after = Pass(messages, 1.1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].rect.y, 125);
    EXPECT_EQ(after[1].text, "+Wood(50)");
    EXPECT_EQ(after[1].rect.y, 85);
    Pass(messages, 1.25);
    EXPECT_TRUE(messages.empty());
}

// Alpha is the age divided by 0.5 and capped at 1, so 0.1 seconds gives 0.2. A notice aged exactly
// 1.0 stays; only a greater age removes it.
TEST(HUDMessage, TextFadesInOverHalfASecondAndTheNoticeGoesAfterOne) {
    struct Step {
        double at;
        float alpha;
        bool kept;
    };
    const std::vector<Step> steps = {{0.0, 0.0f, true},   {0.1, 0.2f, true},  {0.25, 0.5f, true},
                                     {0.49, 0.98f, true}, {0.5, 1.0f, true},  {0.75, 1.0f, true},
                                     {1.0, 1.0f, true},   {1.01, 1.0f, false}};
    std::vector<HUDMessage::MessageInstance> messages = {Notice("on cooldown", 0.0)};
    // All steps share one list, so the removing step has to come last: a later pass would draw
    // nothing and fail the size check.
    for (const Step& step : steps) {
        const auto drawn = Pass(messages, step.at);
        ASSERT_EQ(drawn.size(), 1u) << step.at;
        EXPECT_NEAR(drawn[0].alpha, step.alpha, 1e-5) << step.at;
        EXPECT_EQ(messages.size(), step.kept ? 1u : 0u) << step.at;
    }
    // The box keeps its half-transparent black from the start.
    EXPECT_EQ(HUDMessage::MakeStyle().background, engine::Color::Black().WithAlpha(0.5f));
    EXPECT_EQ(HUDMessage::MakeStyle().fontSize, 20);
}

// 50 characters give 500 pixels and a box of 1500. Centring yields (1000 - 1500) / 2 = -250, so
// the box is neither clamped nor wrapped.
TEST(HUDMessage, LongTextsGetBoxesWiderThanTheScreen) {
    std::vector<HUDMessage::MessageInstance> messages = {Notice(std::string(50, 'x'), 0)};
    const auto drawn = Pass(messages, 0);
    EXPECT_EQ(drawn[0].rect.width, 1500);
    EXPECT_EQ(drawn[0].rect.x, -250);
}

TEST(HUDMessage, ClientWorldsDrawNoticesWithTheTextBoxDrawer) {
    engine::World world(engine::World::Role::Client, {.name = "client", .logEcho = false});
    auto& presentation = engine::Presentation::Of(world);
    presentation.GetScreen().SetResolution(1000, 800, false);
    // Notices before any HUDMessage exists go nowhere.
    HUDMessage::ShowMessage(world, "lost");
    world.CreateObject("HUDMessage").AddComponent<HUDMessage>();
    world.Step(0.1);
    HUDMessage::ShowMessage(world, "Not enough resources for upgrade");
    world.Step(0.1);

    const auto found = presentation.LastUiDrawList().FindText("Not enough resources for upgrade");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->fontSize, 20);
    // An alpha strictly between 0 and 1 shows that the notice was drawn while still fading in.
    EXPECT_GT(found[0]->color.a, 0);
    EXPECT_LT(found[0]->color.a, 1);
    EXPECT_TRUE(presentation.LastUiDrawList().FindText("lost").empty());
    // Longer than a notice's one second of life, so the component's own passes must have emptied
    // the list.
    world.Run(1.2, 0.1);
    EXPECT_TRUE(HUDMessage::Instance(world)->messages.empty());

    // A server keeps no notices.
    engine::World server(engine::World::Role::Server, {.name = "server", .logEcho = false});
    auto& hud = server.CreateObject("HUDMessage").AddComponent<HUDMessage>();
    HUDMessage::ShowMessage(server, "+Wood(50)");
    // Checked without a step, so the notice is refused on arrival and not merely expired.
    EXPECT_TRUE(hud.messages.empty());
}

}  // namespace
}  // namespace game
