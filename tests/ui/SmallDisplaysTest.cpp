// The small displays: the frame-rate label, the disconnect action, the self-removing text, the
// lobby's switch, the log console, text outlines and the click of buttons.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/ui/AutoDestroyTextAfterAnim.hpp"
#include "game/ui/ButtonClickSound.hpp"
#include "game/ui/Disconecter.hpp"
#include "game/ui/FORTESTINLOBBY.hpp"
#include "game/ui/FPSDisplay.hpp"
#include "game/ui/LogOutput.hpp"
#include "game/ui/MediaLinks.hpp"
#include "game/ui/OutlineText.hpp"
#include "game/ui/SystemManager.hpp"
#include "tests/present/UiFixture.hpp"

namespace game {
namespace {

// Runs small UI components one at a time in a world whose log is captured, and checks what a
// player would notice: label text, icon sprites, active flags, opened links and played sounds.
// Several tests put a component beside the Text or Image it writes to, set its fields, drive it
// with steps or log calls and read that neighbour back. Where a field matters, it is set before
// the step or call that reads it. The button test needs a started presentation as well, which the
// UI fixture supplies.
struct Client {
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
};

// The average spans 200 slots that begin at zero, so a new display climbs: 100 frames at 60 a
// second give 100 × 60 / 200 = 30. The label pads to two digits, hence 08, and shows 500 a second
// as 200.
TEST(SmallDisplays, TheFrameRateLabelAveragesTheLastFrames) {
    struct Case {
        double frameSeconds;
        int frames;
        const char* label;
    };
    const std::vector<Case> cases = {
        {1.0 / 60, 1, "Avg 00"},    // one 60 among 199 zeros
        {1.0 / 60, 100, "Avg 30"},  // climbing
        {1.0 / 60, 200, "Avg 60"},   {1.0 / 60, 450, "Avg 60"},
        {1.0 / 500, 200, "Avg 200"}, {1.0 / 8, 200, "Avg 08"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no frames of the previous rate are left in the average.
        Client client;
        engine::GameObject& object = client.world.CreateObject("FPS");
        auto& label = object.AddComponent<engine::Text>();
        object.AddComponent<FPSDisplay>();
        for (int i = 0; i < c.frames; ++i) client.world.Step(c.frameSeconds);
        EXPECT_EQ(label.text, c.label) << c.frameSeconds << " x " << c.frames;
    }
}

TEST(SmallDisplays, TheFrameRateLabelSurvivesAZeroFrameAndAnEmptyRange) {
    Client client;
    engine::GameObject& object = client.world.CreateObject("FPS");
    auto& label = object.AddComponent<engine::Text>();
    auto& display = object.AddComponent<FPSDisplay>();
    // A step of zero seconds must not divide by zero. The average is then 1,000,000 / 200 = 5000,
    // and the cut to 200 applies to that average: cutting the single frame first would give 200 /
    // 200 = 1.
    client.world.Step(0);
    EXPECT_EQ(label.text, "Avg 200");  // a million frames a second among zeros, clamped
    // An empty range has nothing to average and must give 0 rather than divide by it. The range
    // may change between steps, and a negative one counts as empty too.
    display._frameRange = 0;
    client.world.Step(0.02);
    EXPECT_EQ(display.FPS, 0);
    EXPECT_EQ(label.text, "Avg 00");
    display._frameRange = -3;
    client.world.Step(0.02);
    EXPECT_EQ(display.FPS, 0);
}

TEST(SmallDisplays, DisconnectingWhileNotConnectedOnlySaysSo) {
    Client client;
    auto& disconnecter = client.world.CreateObject("Leave").AddComponent<Disconecter>();
    // This world never connected to a server, so the call must take the branch that reports it.
    // The success message is checked as well, because a call that logged both would pass the first
    // check alone.
    disconnecter.DisconnectFromServer();
    EXPECT_TRUE(client.world.GetLog().Contains("Клиент не подключен к серверу."));
    EXPECT_FALSE(client.world.GetLog().Contains("Клиент успешно отключился от сервера."));
}

TEST(SmallDisplays, TheFloatingTextGoesAtItsAnimationsLastEventAndTheLobbySwitchHides) {
    Client client;
    engine::GameObject& text = client.world.CreateObject("Floating");
    text.AddComponent<AutoDestroyTextAfterAnim>();
    // The Ref turns false once its object is destroyed. The plain reference cannot be asked that
    // and must not be used after the step below.
    engine::Ref<engine::GameObject> ref = &text;
    text.SendEvent("QQQQQQQQQQQQQ");
    client.world.Step(0.02);
    EXPECT_FALSE(ref);

    engine::GameObject& camera = client.world.CreateObject("LobbyCamera");
    engine::GameObject& canvas = client.world.CreateObject("LobbyCanvas");
    auto& lobby = client.world.CreateObject("Lobby").AddComponent<FORTESTINLOBBY>();
    lobby.lobbyCamera = &camera;
    lobby.lobbyCanvas = &canvas;
    // The lookup is per world and finds the component before a step has run for it.
    EXPECT_EQ(FORTESTINLOBBY::Instance(client.world), &lobby);
    // Off is tested before on, so the last check cannot pass merely on the state the objects were
    // created in.
    lobby.DisableLobbyCanvasAndCamera();
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_FALSE(canvas.ActiveSelf());
    lobby.EnableLobbyCanvasAndCamera();
    EXPECT_TRUE(camera.ActiveSelf() && canvas.ActiveSelf());
}

TEST(SmallDisplays, CommunityLinksOpenOnlyHttpsAddresses) {
    Client client;
    auto& links = client.world.CreateObject("Links").AddComponent<MediaLinks>();
    links.telegramURL = "https://example.org/channel";
    // A file address must be dropped: it would open something on the player's own disk instead of
    // a web page.
    links.discordURL = "file:///etc/passwd";
    links.OpenTelegramURL();
    links.OpenDiscordURL();
    links.discordURL = "";  // a setting left empty opens nothing
    links.OpenDiscordURL();
    // The whole list is compared, so a refused or empty address must not leave an entry either.
    EXPECT_EQ(engine::UrlOpener::Of(client.world).Recorded(),
              (std::vector<std::string>{"https://example.org/channel"}));
}

// Stands in for the battery. The test keeps its own shared pointer to the device, so it can change
// the level after the world has been given it.
class FakeDevice : public engine::Device {
public:
    std::string DeviceId() override { return "fake"; }
    float BatteryLevel() override { return level; }
    float level = 1;
};

// A border value belongs to the emptier icon: 0.76 gives sprite 0 but 0.75 gives 1, and 0.26 gives
// 2 but 0.25 gives 3. Levels below zero count as empty, while one above 1 leaves the icon alone.
TEST(SmallDisplays, TheBatteryIconFollowsTheLevelEveryMinute) {
    struct Case {
        float level;
        int sprite;  // -1: the icon stays
    };
    const std::vector<Case> cases = {{1, 0},     {0.76f, 0}, {0.75f, 1}, {0.5f, 2},
                                     {0.26f, 2}, {0.25f, 3}, {0.06f, 3}, {0.05f, 4},
                                     {0, 4},     {-1, 4},    {1.5f, -1}};
    const std::vector<std::string> sprites = {"B0", "B1", "B2", "B3", "B4"};
    for (const Case& c : cases) {
        Client client;
        auto device = std::make_shared<FakeDevice>();
        engine::Device::Use(client.world, device);
        engine::GameObject& object = client.world.CreateObject("Battery");
        auto& icon = object.AddComponent<engine::Image>();
        // A name outside the sprite list, so an untouched icon can be told from one set to any of
        // the five.
        icon.sprite = "before";
        auto& battery = object.AddComponent<SystemManager>();
        battery.batteryStatusList = sprites;
        // The list and the level are both set after the component is added, so the reading that
        // counts is the one made in the first step.
        device->level = c.level;
        client.world.Step(0.02);
        EXPECT_EQ(icon.sprite, c.sprite < 0 ? "before" : sprites[std::size_t(c.sprite)]) << c.level;
    }
    // The repeat: a minute later the icon follows a new level.
    Client client;
    auto device = std::make_shared<FakeDevice>();
    engine::Device::Use(client.world, device);
    engine::GameObject& object = client.world.CreateObject("Battery");
    auto& icon = object.AddComponent<engine::Image>();
    object.AddComponent<SystemManager>().batteryStatusList = sprites;
    client.world.Step(0.02);
    EXPECT_EQ(icon.sprite, "B0");
    device->level = 0.3f;
    // The first reading was at the first step, so 59 s later the old icon must still stand
    // although the level has dropped. The next 1.5 s cross the minute, and 0.3 lies between 0.25
    // and 0.5, which is sprite 2.
    client.world.Run(59, 0.5);
    EXPECT_EQ(icon.sprite, "B0");
    client.world.Run(1.5, 0.5);
    EXPECT_EQ(icon.sprite, "B2");
}

// The label follows each log call at once; no step is needed between writing and reading.
TEST(SmallDisplays, TheLogConsoleKeepsTheLastLinesWhileEnabled) {
    Client client;
    engine::Log& log = client.world.GetLog();
    engine::GameObject& object = client.world.CreateObject("Console");
    auto& label = object.AddComponent<engine::Text>();
    auto& console = object.AddComponent<LogOutput>();
    console.maxLines = 3;
    log.Info("one");
    log.Error("two");
    EXPECT_EQ(label.text, "one\ntwo\n");
    // Five lines have now arrived and three fit, so "one" and "two" fall out. Counting messages
    // instead would have kept "two".
    log.Debug("three\nfour");  // a line of two lines counts as two
    log.Info("five");
    EXPECT_EQ(label.text, "three\nfour\nfive\n");

    // Lines logged while the console is off are not caught up later, but those it already held
    // stay: after "six" the oldest, "three", is pushed out and "unseen" never shows.
    console.SetEnabled(false);
    log.Info("unseen");
    EXPECT_EQ(label.text, "three\nfour\nfive\n");
    console.SetEnabled(true);
    log.Info("six");
    EXPECT_EQ(label.text, "four\nfive\nsix\n");

    // A console that is gone is off the log (a sink left behind would write to freed memory).
    client.world.Destroy(&object);
    // The step completes the destruction, so the next log call really runs without the console.
    client.world.Step(0.02);
    log.Info("after");
    EXPECT_TRUE(log.Contains("after"));
}

TEST(SmallDisplays, TheOutlineIsSetAtStartAndOnEveryEnable) {
    Client client;
    engine::GameObject& object = client.world.CreateObject("Title");
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = 20;
    auto& outline = object.AddComponent<OutlineText>();
    client.world.Step(0.02);
    EXPECT_TRUE(label.outline);
    EXPECT_EQ(label.outlineColor.a, 1);
    EXPECT_EQ(label.outlineColor.r, 0);
    EXPECT_FLOAT_EQ(label.outlineDistance, 2);  // 0.1 of the font size

    // The flag is cleared by hand so that only the enable can bring it back. Switching off first
    // makes the second call a real change of state, and the new width gives 0.2 × 20 = 4.
    label.outline = false;
    outline.outlineWidth = 0.2f;
    outline.SetEnabled(false);
    outline.SetEnabled(true);
    EXPECT_TRUE(label.outline);
    EXPECT_FLOAT_EQ(label.outlineDistance, 4);
}

TEST(SmallDisplays, ATouchOnAButtonClicksOnceAtTheCamera) {
    // The taps hit the middle of the button, the middle of the plain panel, and a point outside
    // both.
    engine::test::UiFixture f;
    ASSERT_TRUE(f.presentation.Start(
        {.headless = true, .dataFolder = std::filesystem::path(FH_SOURCE_DIR) / "data"}));
    engine::GameObject& camera = f.world.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    // Three different coordinates, so a click played at the origin or with swapped axes would be
    // noticed.
    camera.GetTransform().SetPosition({3, 4, 5});
    f.Panel("Play", {0, 0, 200, 100}).AddComponent<engine::Button>();
    f.Panel("Backdrop", {400, 0, 200, 100});
    auto& click = f.world.CreateObject("Click").AddComponent<ButtonClickSound>();
    EXPECT_EQ(ButtonClickSound::Instance(f.world), &click);

    engine::NullAudio& audio = *f.presentation.GetAudio().Recorder();
    f.Tap({100, 50});   // the button
    f.Tap({500, 50});   // a picture, no button
    f.Tap({800, 600});  // nothing of the UI
    // Must stop the test on failure, because the next line reads the first played sound. That
    // sound is taken to be the click, so nothing else may play before it.
    ASSERT_EQ(audio.CountPlayed("ButtonClick"), 1u);
    const engine::NullAudio::Played& played = audio.PlayedSounds().at(0);
    EXPECT_FLOAT_EQ(played.volume, 0.2f);
    EXPECT_EQ(played.position, engine::Vec3(3, 4, 5));
}

}  // namespace
}  // namespace game
