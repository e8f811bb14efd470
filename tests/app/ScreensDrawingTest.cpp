// What a player meets first, drawn for real under a private Xvfb from the shipped templates:
// the lobby's server entry, the loading panel's failure notice and the start-up notice with its
// Retry control. The pictures stay in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/accounts/AdvertPanel.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/FillAccountInfo.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/UIManager.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/ServerListUpdater.hpp"
#include "game/core/NoticePanel.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/CraftQueueItemDetails.hpp"
#include "game/items/inventory/CraftResourceDetails.hpp"
#include "game/ui/DraggableUI.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/LoadUIPositions.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/present/PngImage.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

using engine::test::PngImage;

constexpr int kWidth = 1280, kHeight = 720;

// A window of the shipped client data, in the lobby scene.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Running()) GTEST_SKIP() << display.Error();
        const std::filesystem::path data = std::filesystem::path(FH_SOURCE_DIR) / "data";
        engine::Assets::Of(world).SetCatalogue(
            ProgramData::Load(data, ComponentSet::Client).catalogue);
        engine::PresentationOptions options;
        options.headless = false;
        options.devices = &engine::DesktopDevices();
        options.width = kWidth;
        options.height = kHeight;
        options.audio = false;
        options.dataFolder = data;
        ASSERT_TRUE(presentation.Start(options));
        ASSERT_TRUE(presentation.GetFonts().UsesTrueType()) << presentation.GetFonts().Problem();
        Open("LobbyScene");
    }

    void Open(const std::string& scene) {
        auto load = engine::SceneLoader::Of(world).LoadScene(scene);
        ASSERT_TRUE(load);
        for (int i = 0; i < 200 && !load->isDone; ++i) world.Step(1.0 / 60);
        ASSERT_TRUE(load->isDone);
        loading = LoadingSceneManager::Instance(world);
        ASSERT_NE(loading, nullptr);
    }

    PngImage Shot(const std::string& name) {
        const auto file = std::filesystem::path(FH_BINARY_DIR) / name;
        EXPECT_TRUE(presentation.SaveScreenshot(file));
        PngImage image = PngImage::Load(file);
        EXPECT_EQ(image.width, kWidth);
        return image;
    }

    // The element's rectangle in window pixels (origin top-left).
    static engine::Rect Window(engine::GameObject& object) {
        engine::Rect r = object.GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x, float(kHeight) - r.y - r.height, r.width, r.height};
    }

    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }

    // Pixels of `r` close to white: the letters of light text on a dark panel.
    static int LightPixels(const PngImage& image, const engine::Rect& r) {
        int light = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(kHeight, int(r.y + r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(kWidth, int(r.x + r.width)); ++x) {
                engine::Vec3 p = image.At(x, y);
                if (p.x > 200 && p.y > 200 && p.z > 200) ++light;
            }
        return light;
    }

    // Every control lies inside its panel and beside the others, and every label draws letters
    // (at least some 20 pixels each, for a 20-unit font at this window's scale).
    static void ExpectLaidOut(const PngImage& image, const engine::Rect& panel,
                              const std::vector<engine::GameObject*>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ASSERT_NE(controls[i], nullptr);
            const engine::Rect r = Window(*controls[i]);
            EXPECT_TRUE(Inside(r, panel)) << controls[i]->Name();
            for (std::size_t k = 0; k < i; ++k) {
                const engine::Rect o = Window(*controls[k]);
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                             o.y < r.y + r.height)
                    << controls[i]->Name() << " overlaps " << controls[k]->Name();
            }
            if (auto* label = controls[i]->GetComponentInChildren<engine::Text>()) {
                const engine::Rect letters = Window(label->GetGameObject());
                EXPECT_GT(LightPixels(image, letters), 20 * int(label->text.size())) << label->text;
            }
        }
    }

    engine::test::XvfbDisplay display;
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    engine::Presentation& presentation = engine::Presentation::Of(world);
    LoadingSceneManager* loading = nullptr;
};

TEST_F(Screens, TheLobbyEntryShowsTheServersNameAndCountInsideTheList) {
    auto* list = world.FindObjectOfType<ServerListUpdater>();
    ASSERT_NE(list, nullptr);
    list->_role = "Admin";
    list->serverInfoList = {ServerInfo("LocalTest", "3", "127.0.0.1", "7777", "50", false)};
    list->UpdateServerButtons();
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_lobby.png");

    engine::GameObject* entry = list->serverListParent->Child(0);
    ASSERT_NE(entry, nullptr);
    const engine::Rect clip = Window(*world.FindObject("ServerList"));
    EXPECT_TRUE(Inside(Window(*entry), clip));
    for (std::size_t k = 0; k < 3; ++k) {
        engine::GameObject& label = *entry->Child(k);
        const std::string text = label.GetComponent<engine::Text>()->text;
        EXPECT_TRUE(Inside(Window(label), clip)) << text;
        // Letters of about 22 canvas units at the lobby's scale: each one several dozen pixels.
        EXPECT_GT(LightPixels(image, Window(label)), 25 * int(text.size())) << text;
    }
}

TEST_F(Screens, TheLoadingPanelSaysTheServerCouldNotBeReached) {
    loading->OpenLoadingPanel();
    loading->ReturnToLobbyAfterNotice(MyNetworkManager::ServerUnreachableNotice);
    world.Run(0.3, 1.0 / 60);
    PngImage image = Shot("screen_unreachable.png");

    ASSERT_TRUE(loading->LoadingPanelOpen());
    EXPECT_EQ(loading->ProgressText(), MyNetworkManager::ServerUnreachableNotice);
    engine::Rect line = Window(loading->progressText->GetGameObject());
    EXPECT_GT(LightPixels(image, line), 600);
    // The panel covers the lobby behind it.
    EXPECT_LT(LightPixels(image, {0, 0, float(kWidth), line.y - 10}), 50);
}

TEST_F(Screens, AStartUpFailureStaysOnScreenWithARetryControl) {
    int retries = 0;
    NoticePanel* notice =
        NoticePanel::Show(world, "Sign-in failed: the backend does not answer", [&] { ++retries; });
    ASSERT_NE(notice, nullptr);
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_notice.png");

    EXPECT_GT(LightPixels(image, Window(notice->message->GetGameObject())), 1000);
    engine::Rect retry = Window(notice->retryButton->GetGameObject());
    EXPECT_GT(LightPixels(image, retry), 200);  // the "Retry" label
    engine::Vec3 green = image.At(int(retry.x + 8), int(retry.y + 8));
    EXPECT_GT(green.y, green.x + 40);

    const engine::Vec2 centre{retry.x + retry.width / 2,
                              float(kHeight) - retry.y - retry.height / 2};
    presentation.GetInput().TouchDown(0, centre);
    world.Step(1.0 / 60);
    presentation.GetInput().TouchUp(0, centre);
    world.Step(1.0 / 60);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(NoticePanel::Showing(world), nullptr);
}

// Pixels of `r` that `match` accepts.
template <class Match>
int Pixels(const PngImage& image, const engine::Rect& r, Match match) {
    int count = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(kHeight, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(kWidth, int(r.x + r.width)); ++x)
            count += match(image.At(x, y)) ? 1 : 0;
    return count;
}

bool MapGreen(const engine::Vec3& p) {
    return p.y > p.x + 10 && p.y > p.z + 20 && p.y > 60;
}
bool MarkerYellow(const engine::Vec3& p) {
    return p.x > 200 && p.y > 160 && p.z < 120;
}

// The character's minimap: the large map image only inside the minimap's mask, the player's
// arrow scaled and turned with the heading (a quarter turn right points it right).
TEST_F(Screens, TheMinimapClipsItsMapAndTurnsThePlayersArrow) {
    // The character stands in the lobby scene here: the lobby's balance bar would cover the
    // minimap's surroundings, so it goes (in play the two never show together).
    if (auto* balances = world.FindObjectOfType<DatabaseManager>(true)) {
        balances->SetEnabled(false);
        if (balances->bar) balances->bar->SetActive(false);
    }
    engine::GameObject* body = engine::Assets::Of(world).Instantiate("Character");
    ASSERT_NE(body, nullptr);
    body->FindChild("PlayerCanvas")->SetActive(true);
    auto* marker = body->GetComponent<FullMapMarker>();
    ASSERT_NE(marker, nullptr);
    marker->SetEnabled(true);
    marker->characterIconOnMiniMap->GetGameObject().GetTransform().SetLocalScale(
        engine::Vec3(4, 4, 1));
    body->GetTransform().SetPosition(engine::Vec3(1120, 30, 5760));  // u 0.1, v 0.9
    body->GetTransform().SetRotation(engine::EulerDegrees(0, 90, 0));
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_minimap.png");

    const engine::Rect window = Window(*marker->mainMiniMapPanel);
    const int area = int(window.width * window.height);
    EXPECT_GT(Pixels(image, window, MapGreen), area / 2);
    // The map image is 3750 units wide, but nothing of it shows beside the minimap.
    const engine::Rect left{window.x - 300, window.y, 280, window.height};
    const engine::Rect below{window.x, window.y + window.height + 4, window.width, 200};
    EXPECT_EQ(Pixels(image, left, MapGreen), 0);
    EXPECT_EQ(Pixels(image, below, MapGreen), 0);

    // The arrow, drawn four times its size, points right now: its tip reaches the right edge,
    // and nothing of it is left at the top or bottom edge, where an upright arrow would be.
    const engine::Rect icon = Window(marker->characterIconOnMiniMap->GetGameObject());
    EXPECT_NEAR(icon.width, 4 * 28, 0.5f);
    const float band = icon.width / 8;
    const int right = Pixels(image, {icon.x + icon.width - 2 * band, icon.y, 2 * band, icon.height},
                             MarkerYellow);
    const int top = Pixels(image, {icon.x, icon.y, icon.width, band}, MarkerYellow);
    const int bottom =
        Pixels(image, {icon.x, icon.y + icon.height - band, icon.width, band}, MarkerYellow);
    EXPECT_GT(right, 20);
    EXPECT_LT(top, 3);
    EXPECT_LT(bottom, 3);
}

// Pixels of `r` close to black: letters typed into a white input.
bool Dark(const engine::Vec3& p) {
    return p.x < 90 && p.y < 90 && p.z < 90;
}

TEST_F(Screens, TheRegistrationAndNicknamePanelsShowTheirControls) {
    Open("MainMenu");
    for (const char* key : {"UserProfile", "SignInCanvas"})
        world.KeepAcrossScenes(*engine::Assets::Of(world).Instantiate(key));
    world.Step(1.0 / 60);
    auto* auth = world.FindObjectOfType<AuthManager>();
    auto* profile = world.FindObjectOfType<UserProfileManager>();
    ASSERT_TRUE(auth && profile);
    auth->ShowRegistration();
    auth->emailInput->SetText("ann@example.com");
    world.Run(0.2, 1.0 / 60);
    PngImage registration = Shot("screen_registration.png");

    const engine::Rect panel = Window(*auth->regPanel);
    ExpectLaidOut(registration, panel,
                  {&auth->emailInput->GetGameObject(), &auth->passwordInput->GetGameObject(),
                   &auth->confirmPasswordInput->GetGameObject(),
                   auth->regPanel->FindChild("Register"), auth->regPanel->FindChild("Title")});
    EXPECT_GT(Pixels(registration, Window(auth->emailInput->GetGameObject()), Dark), 150);

    auth->DisablePanel();
    if (auth->regPanel) auth->regPanel->SetActive(false);
    profile->createNicknamePanel->SetActive(true);
    world.Run(0.2, 1.0 / 60);
    PngImage nickname = Shot("screen_nickname.png");
    ExpectLaidOut(
        nickname, Window(*profile->createNicknamePanel),
        {&profile->nicknameInput->GetGameObject(), profile->createNicknamePanel->FindChild("Save"),
         profile->createNicknamePanel->FindChild("Title")});
    // The registration panel is gone from behind it.
    EXPECT_EQ(LightPixels(nickname, Window(*auth->regPanel->FindChild("Title"))), 0);
}

TEST_F(Screens, TheLobbyShowsTheAccountsNicknamePlayTimeAndBalances) {
    auto* info = world.FindObjectOfType<FillAccountInfo>();
    auto* balances = DatabaseManager::Instance(world);
    ASSERT_TRUE(info && balances);
    info->NickName->text = "Ann";
    info->myInGameHours->text = FillAccountInfo::FormatPlayTime(0);
    balances->baseBalanceText->text = "1000";
    balances->donateBalanceText->text = "0";
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_lobby_account.png");

    const engine::Rect screen{0, 0, float(kWidth), float(kHeight)};
    ExpectLaidOut(image, Window(*info->NickName->GetGameObject().Parent()),
                  {&info->NickName->GetGameObject(), &info->myInGameHours->GetGameObject()});
    ExpectLaidOut(image, Window(*balances->bar),
                  {&balances->baseBalanceText->GetGameObject(),
                   &balances->donateBalanceText->GetGameObject()});
    // Neither panel covers the server list.
    ExpectLaidOut(image, screen,
                  {world.FindObject("ServerList"), info->NickName->GetGameObject().Parent(),
                   balances->bar.Get()});
}

TEST_F(Screens, TheRewardedAdvertCoversTheScreenWithItsCountdownAndClose) {
    AdvertPanel* advert = AdvertPanel::Of(world);
    ASSERT_TRUE(advert);
    advert->Open(Advert::Kind::Rewarded, 15, {});
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_rewarded_advert.png");

    const engine::Rect screen{0, 0, float(kWidth), float(kHeight)};
    EXPECT_TRUE(Inside(screen, Window(*advert->panel)) && Inside(Window(*advert->panel), screen));
    EXPECT_EQ(advert->countdownText->text, "Reward in 15 s");
    ExpectLaidOut(image, screen,
                  {&advert->titleText->GetGameObject(), &advert->countdownText->GetGameObject(),
                   &advert->closeButton->GetGameObject()});
    // The lobby is hidden behind it.
    auto* balances = DatabaseManager::Instance(world);
    ASSERT_TRUE(balances);
    balances->baseBalanceText->text = "1000";
    world.Run(0.1, 1.0 / 60);
    image = Shot("screen_rewarded_advert.png");
    EXPECT_EQ(LightPixels(image, Window(balances->baseBalanceText->GetGameObject())), 0);
}

// The older sign-in screen's two windows: the sign-in form and the signed-in account form.
TEST_F(Screens, TheOlderSignInScreenShowsItsSignInAndAccountWindows) {
    engine::GameObject* screen = engine::Assets::Of(world).Instantiate("OlderSignInScreen");
    ASSERT_NE(screen, nullptr);
    auto* windows = screen->GetComponent<UIManager>();
    ASSERT_NE(windows, nullptr);
    int index = 0;
    for (const char* window : {"SignIn", "Account"}) {
        windows->ChangeWindows(++index);  // after the title window
        world.Run(0.2, 1.0 / 60);
        PngImage image = Shot(std::string("screen_older_") + window + ".png");
        engine::GameObject& panel = *screen->FindChild(window);
        std::vector<engine::GameObject*> controls;
        for (std::size_t i = 0; i < panel.ChildCount(); ++i) controls.push_back(panel.Child(i));
        ExpectLaidOut(image, Window(panel), controls);
    }
}

bool SuicideRed(const engine::Vec3& p) {
    return p.x > 110 && p.y < 60 && p.z < 60;
}

bool Light(const engine::Vec3& p) {
    return p.x > 200 && p.y > 200 && p.z > 200;
}

bool Bright(const engine::Vec3& p) {
    return std::max({p.x, p.y, p.z}) > 150;
}

// The settings screen's suicide button and minimap choice are on screen with what they say, the
// minimap toggles show their state, and the layout screen shows every movable control.
TEST_F(Screens, TheSettingsScreenShowsItsSuicideAndMinimapControlsAndTheLayoutScreen) {
    SettingsCanvas& settings =
        *engine::Assets::Of(world).Instantiate("SettingsCanvas")->GetComponent<SettingsCanvas>();
    world.Step(1.0 / 60);
    settings.OpenSettings();
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_settings.png");

    const engine::Rect suicide = Window(settings.suicideBtn->GetGameObject());
    EXPECT_GT(Pixels(image, suicide, SuicideRed), int(suicide.width * suicide.height) / 2);
    EXPECT_GT(Pixels(image, suicide, Light), 10 * 7);  // "Suicide"
    EXPECT_GT(Pixels(image, Window(*world.FindObject("MiniMapLabel")), Light), 10 * 13);
    const engine::Rect hide = Window(settings.miniMapDisable->GetGameObject());
    const engine::Rect show = Window(settings.miniMapEnable->GetGameObject());
    const int check = int(hide.width * hide.height) / 5;  // the check fills about a third
    EXPECT_LT(Pixels(image, hide, Light), 3);
    EXPECT_GT(Pixels(image, show, Light), check);

    settings.miniMapDisable->SetIsOn(true);
    world.Run(0.1, 1.0 / 60);
    image = Shot("screen_settings_minimap_off.png");
    EXPECT_GT(Pixels(image, hide, Light), check);

    settings.controlLayoutButton->Click();
    world.Run(0.2, 1.0 / 60);
    image = Shot("screen_control_layout.png");
    for (const engine::Ref<DraggableUI>& element : settings.controlLayout->draggableElements) {
        const engine::Rect place = Window(element->GetGameObject());
        // The control's picture: bright strokes on the darkened screen.
        EXPECT_GT(Pixels(image, place, Bright), int(place.width * place.height) / 100)
            << element->GetGameObject().Name();
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The craft menu over the character's canvas: the Basic recipes in their list, a pressed
// recipe's details with its resources, and the queue's first position with its time.
TEST_F(Screens, TheCraftMenuShowsTheRecipesTheDetailsAndTheQueue) {
    world.Statics<WorldContent>().tables =
        GameTables::Load((std::filesystem::path(FH_SOURCE_DIR) / "data" / "tables").string());
    world.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject* body = engine::Assets::Of(world).Instantiate("Character");
    ASSERT_NE(body, nullptr);
    body->FindChild("PlayerCanvas")->SetActive(true);
    auto* crafts = body->GetComponent<CraftManager>();
    world.Step(1.0 / 60);
    crafts->craftQueue[0] = {0, 3, 62};
    crafts->craftQueue[1] = {3, 1, 3};
    crafts->OpenCraftMenu();
    world.Run(0.1, 1.0 / 60);

    const auto& recipes = crafts->craftItemsPanel->FindChild("Content")->GetTransform().Children();
    ASSERT_EQ(recipes.size(), 4u);  // the shipped table's Basic recipes
    const engine::Rect first = Window(*recipes[0]);
    const engine::Vec2 centre{first.x + first.width / 2,
                              float(kHeight) - first.y - first.height / 2};
    presentation.GetInput().TouchDown(0, centre);
    world.Step(1.0 / 60);
    presentation.GetInput().TouchUp(0, centre);
    world.Run(0.2, 1.0 / 60);
    PngImage image = Shot("screen_craft_menu.png");

    ASSERT_TRUE(crafts->craftItemDetailsPanel->ActiveInHierarchy());
    EXPECT_EQ(crafts->craftItemName->text, "Rock");
    EXPECT_GT(LightPixels(image, Window(crafts->craftItemName->GetGameObject())), 100);
    EXPECT_FALSE(crafts->WBLevelRequiredPanel->ActiveSelf());
    // One craft of ten stones, none held: the craft button does not react.
    const auto& rows = crafts->craftInfoPanel->GetTransform().Children();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetComponent<CraftResourceDetails>()->totalText->text, "10");
    EXPECT_EQ(rows[0]->GetComponent<CraftResourceDetails>()->haveText->text, "0");
    EXPECT_FALSE(crafts->craftBtn->GetComponent<engine::Button>()->interactable);

    CraftQueueItemDetails& front = *crafts->craftQueueSlots[0];
    EXPECT_EQ(front.timeText->text, "01::02");
    EXPECT_EQ(front.amountText->text, "3");
    EXPECT_GT(LightPixels(image, Window(front.timeText->GetGameObject())), 40);
    EXPECT_TRUE(crafts->craftQueueSlots[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(crafts->craftQueueSlots[2]->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
