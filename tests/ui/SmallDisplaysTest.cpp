// The small displays: the frame-rate label, the disconnect action, the self-removing text and
// the lobby's switch.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/ui/AutoDestroyTextAfterAnim.hpp"
#include "game/ui/Disconecter.hpp"
#include "game/ui/FORTESTINLOBBY.hpp"
#include "game/ui/FPSDisplay.hpp"
#include "game/ui/MediaLinks.hpp"
#include "game/ui/SystemManager.hpp"

namespace game {
namespace {

struct Client {
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
};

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
    client.world.Step(0);
    EXPECT_EQ(label.text, "Avg 200");  // a million frames a second among zeros, clamped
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
    disconnecter.DisconnectFromServer();
    EXPECT_TRUE(client.world.GetLog().Contains("Клиент не подключен к серверу."));
    EXPECT_FALSE(client.world.GetLog().Contains("Клиент успешно отключился от сервера."));
}

TEST(SmallDisplays, TheFloatingTextGoesAtItsAnimationsLastEventAndTheLobbySwitchHides) {
    Client client;
    engine::GameObject& text = client.world.CreateObject("Floating");
    text.AddComponent<AutoDestroyTextAfterAnim>();
    engine::Ref<engine::GameObject> ref = &text;
    text.SendEvent("QQQQQQQQQQQQQ");
    client.world.Step(0.02);
    EXPECT_FALSE(ref);

    engine::GameObject& camera = client.world.CreateObject("LobbyCamera");
    engine::GameObject& canvas = client.world.CreateObject("LobbyCanvas");
    auto& lobby = client.world.CreateObject("Lobby").AddComponent<FORTESTINLOBBY>();
    lobby.lobbyCamera = &camera;
    lobby.lobbyCanvas = &canvas;
    EXPECT_EQ(FORTESTINLOBBY::Instance(client.world), &lobby);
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
    links.discordURL = "file:///etc/passwd";
    links.OpenTelegramURL();
    links.OpenDiscordURL();
    links.discordURL = "";  // a setting left empty opens nothing
    links.OpenDiscordURL();
    EXPECT_EQ(engine::UrlOpener::Of(client.world).Recorded(),
              (std::vector<std::string>{"https://example.org/channel"}));
}

class FakeDevice : public engine::Device {
public:
    std::string DeviceId() override { return "fake"; }
    float BatteryLevel() override { return level; }
    float level = 1;
};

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
        icon.sprite = "before";
        auto& battery = object.AddComponent<SystemManager>();
        battery.batteryStatusList = sprites;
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
    client.world.Run(59, 0.5);
    EXPECT_EQ(icon.sprite, "B0");
    client.world.Run(1.5, 0.5);
    EXPECT_EQ(icon.sprite, "B2");
}

}  // namespace
}  // namespace game
