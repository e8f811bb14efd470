/*
 * Checks the loading panel on a single client world with no server: the percentage arithmetic, the
 * scene names, a local scene load followed frame by frame, and the panel's text and advert calls.
 * The tests that need a scene build a Phone, which loads the menu, and then drive the
 * LoadingSceneManager directly. Time moves only when a test steps the world, so what the panel
 * shows can be read between two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/AdvertisingService.hpp"
#include "game/accounts/InterAd.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/SceneName.hpp"
#include "tests/loading/LoadingData.hpp"

namespace game {
namespace {

TEST(LoadingPanel, PercentageDividesByNineTenthsAndRoundsHalvesToEven) {
    struct Case {
        float progress;
        int percent;
    };
    // The result is held to 0..100: 0.45 / 0.9 gives 50, 0.95 / 0.9 would give about 106 but stays
    // at 100, and a negative progress stays at 0.
    const std::vector<Case> cases = {
        {-0.5f, 0},    {0.0f, 0},     {0.0045f, 0},  // 0.5 % rounds to the even 0
        {0.0135f, 2},                                // 1.5 % to the even 2
        {0.4455f, 50},                               // 49.5 %
        {0.45f, 50},   {0.4545f, 50},                // 50.5 % to 50
        {0.8865f, 98},                               // 98.5 %
        {0.9f, 100},   {0.95f, 100},  {1.0f, 100},  {3.0f, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingSceneManager::ProgressPercent(c.progress), c.percent) << c.progress;
}

TEST(LoadingPanel, SceneNamesAreTheValuesNames) {
    // The numbers are pinned as well as the texts, so a value inserted ahead of Test_Map1 fails
    // here.
    EXPECT_EQ(static_cast<int>(SceneName::MainMenu), 0);
    EXPECT_EQ(static_cast<int>(SceneName::Test_Map1), 4);
    EXPECT_EQ(SceneNameText(SceneName::MainMenu), "MainMenu");
    EXPECT_EQ(SceneNameText(SceneName::LobbyScene), "LobbyScene");
    EXPECT_EQ(SceneNameText(SceneName::GameScene), "GameScene");
    EXPECT_EQ(SceneNameText(SceneName::Map1), "Map1");
    EXPECT_EQ(SceneNameText(SceneName::Test_Map1), "Test_Map1");
}

// A phone at start: the menu scene loaded from the committed data.
struct Phone {
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};

    Phone() {
        // The catalogue goes in before the load, which finds the scene in it by name.
        engine::Assets::Of(world).SetCatalogue(test::DataCatalogue());
        Load("MainMenu");
    }
    void Load(const std::string& scene) {
        auto load = engine::SceneLoader::Of(world).LoadScene(scene);
        while (load && !load->isDone) world.Step(1.0 / 60);
        // One frame more after the load is done, so the scene has run before a test looks at it.
        world.Step(1.0 / 60);
    }
    LoadingSceneManager& Manager() { return *LoadingSceneManager::Instance(world); }
};

TEST(LoadingPanel, LocalSceneLoadShowsThePercentageAndClosesThePanelWhenLoaded) {
    Phone phone;
    LoadingSceneManager* manager = LoadingSceneManager::Instance(phone.world);
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->LoadingPanelOpen());
    manager->myNickName = "Player0";
    // One object a frame stretches the load over several frames; a larger batch would skip
    // percentages that the test expects.
    engine::SceneLoader::Of(phone.world).SetObjectsPerFrame(1);

    manager->LoadSceneLocal(SceneName::LobbyScene);
    EXPECT_TRUE(manager->LoadingPanelOpen());
    std::vector<std::string> shown = {manager->ProgressText()};
    // The limit of 20 frames turns a panel that stays open into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 20 && manager->LoadingPanelOpen(); ++frame) {
        phone.world.Step(1.0 / 60);
        // Only changes are kept, so a text that stays up for several frames counts once. Five
        // sixths give 0.833 / 0.9, shown as 93 %.
        if (manager->ProgressText() != shown.back()) shown.push_back(manager->ProgressText());
    }
    EXPECT_FALSE(manager->LoadingPanelOpen());
    EXPECT_EQ(engine::SceneLoader::Of(phone.world).ActiveSceneName(), "LobbyScene");
    // The lobby's six objects, one a frame: a sixth shows 19 % (0.167 / 0.9), two sixths 37 %.
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading... 0%", "19%", "37%", "56%", "74%", "93%",
                                               "100%"}));

    // The lobby's own copy removed itself; the first one kept its state.
    EXPECT_EQ(LoadingSceneManager::Instance(phone.world), manager);
    EXPECT_EQ(phone.world.FindObjectsOfType<LoadingSceneManager>(true).size(), 1u);
    EXPECT_EQ(manager->myNickName, "Player0");
}

TEST(LoadingPanel, PanelOperationsAndAdverts) {
    Phone phone;
    LoadingSceneManager& manager = phone.Manager();
    manager.OpenLoadingPanel();
    EXPECT_TRUE(manager.LoadingPanelOpen());
    EXPECT_EQ(manager.ProgressText(), "Loading scene...");
    manager.LoadingSomething("Map loaded");
    EXPECT_EQ(manager.ProgressText(), "Map loaded");
    manager.CloseLoadingPanel();
    manager.CloseLoadingPanel();  // already off: nothing changes
    EXPECT_FALSE(manager.LoadingPanelOpen());

    // Without an advertising service nothing is ever loaded.
    manager.ShowAds();
    // The count covers the whole captured log, so the two calls at the end may add just one line
    // to reach 2.
    EXPECT_EQ(phone.world.GetLog().Count("Interstitial ad not ready!"), 1u);

    // With one: the advert loaded at start is shown once, and none loads after it.
    struct OneAdvert : Advert {
        int* shown;
        explicit OneAdvert(int* shown) : shown(shown) {}
        // The counter belongs to the test and is shared with the advert: the first Show makes it
        // 1, and from then on CanShow is false.
        bool CanShow() const override { return *shown == 0; }
        void Show(RewardHandler) override { ++*shown; }
        void Destroy() override {}
        std::string ResponseInfo() const override { return "one"; }
    };
    struct OneAdvertService : AdvertisingService {
        int* shown;
        explicit OneAdvertService(int* shown) : shown(shown) {}
        void Initialize(std::function<void(bool)> done) override { done(true); }
        // Answers inside the call, so the advert is already there when LoadInterstitialAd returns.
        void Load(const std::string&, Advert::Kind, Loaded done) override {
            done(std::make_shared<OneAdvert>(shown), "");
        }
    };
    int shown = 0;
    AdvertisingService::Use(phone.world, std::make_unique<OneAdvertService>(&shown));
    manager.interAd->LoadInterstitialAd();
    manager.ShowAds();
    manager.ShowAds();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(phone.world.GetLog().Count("Interstitial ad not ready!"), 2u);
}

}  // namespace
}  // namespace game
