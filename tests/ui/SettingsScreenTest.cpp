// The shipped settings screen: what it loads from the preferences, what it stores, the labels,
// the pipeline values it sets, the resolution presets and a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/app/GameComponents.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/ConfiguringSettingsButton.hpp"
#include "game/ui/ScreenScaleResolution.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Loaded on the first call and then shared. The tests below start a new world for each case, so
// reading the data every time would add up.
std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    static auto catalogue = engine::AssetCatalogue::Load(fs::path(FH_SOURCE_DIR) / "data",
                                                         GameComponentTypes(ComponentSet::Client));
    return catalogue;
}

// A client with the shipped settings screen on a preference file that outlives it.
struct Settings {
    fs::path file;
    // Held by pointer so that Start can replace the world while the file stays, which is how a
    // restart is played.
    std::unique_ptr<engine::World> world;
    // Belongs to the current world. After another Start, references taken from the earlier screen
    // are dead and must be fetched again from here.
    SettingsCanvas* screen = nullptr;

    Settings()
        : file(fs::temp_directory_path() /
               ("farhollow-settings-" + std::to_string(std::random_device{}()) + ".json")) {}
    // The world goes first, so that nothing in it can write the file again after it was removed.
    ~Settings() {
        world.reset();
        fs::remove(file);
    }
    // Starts a run; `before` sees the preferences and the presentation before the screen wakes.
    void Start(std::function<void(engine::Preferences&, engine::Presentation&)> before = {}) {
        // On a restart this assignment destroys the previous world before the new preferences are
        // created below, so they read the file as the earlier run left it.
        world = std::make_unique<engine::World>(
            engine::World::Role::Client,
            engine::WorldOptions{.name = "client", .logEcho = false, .logCapture = true});
        engine::Assets::Of(*world).SetCatalogue(Catalogue());
        auto preferences = std::make_shared<engine::Preferences>(file, world->GetLog());
        engine::Preferences::Use(*world, preferences);
        // Runs after the preferences are in use and before the screen exists, the only moment at
        // which a test can plant stored values for it to load. An empty function is skipped.
        if (before) before(*preferences, Presentation());
        screen = engine::Assets::Of(*world)
                     .Instantiate("SettingsCanvas")
                     ->GetComponent<SettingsCanvas>();
        world->Step(0.02);  // Start
    }
    engine::Presentation& Presentation() { return engine::Presentation::Of(*world); }
    engine::Preferences& Preferences() { return *engine::Preferences::Of(*world); }
    // Each quality level has its own asset, so call this again after a change of level rather than
    // keep the reference.
    engine::RenderPipelineAsset& Pipeline() { return Presentation().GetQuality().Pipeline(); }
    // Ordered by level, so the index of the toggle that is on equals the engine's quality level.
    std::array<bool, 4> QualityToggles() const {
        return {screen->veryLowQualityToggle->IsOn(), screen->lowQualityToggle->IsOn(),
                screen->mediumQualityToggle->IsOn(), screen->highQualityToggle->IsOn()};
    }
};

TEST(SettingsScreen, AFirstRunTakesTheControlsAndStoresNothing) {
    Settings settings;
    settings.Start();
    SettingsCanvas& screen = *settings.screen;
    EXPECT_EQ(SettingsCanvas::Instance(*settings.world), &screen);
    // With nothing stored, the authored slider supplies the value rather than the other way round.
    EXPECT_EQ(screen.sensitivity, screen.sensitivitySlider->Value());
    EXPECT_EQ(settings.Presentation().GetScreen().VSyncCount(), 0);
    EXPECT_EQ(settings.Presentation().GetScreen().TargetFrameRate(), 120);
    EXPECT_EQ(settings.QualityToggles(), (std::array<bool, 4>{false, false, true, false}));
    // Filling the controls at start-up must not count as a choice by the player, or the defaults
    // of the first run would be stored for good.
    for (const char* key : {"Sensitivity", "QualityLevel", "GrassRendering"})
        EXPECT_FALSE(settings.Preferences().HasKey(key)) << key;
    EXPECT_FALSE(fs::exists(settings.file));

    screen.sensitivitySlider->SetValue(2.5f);
    EXPECT_EQ(screen.sensitivity, 2.5f);
    EXPECT_EQ(screen.sensitivityText->text, "2.50");
    EXPECT_TRUE(fs::exists(settings.file));  // flushed at once
    // A second Preferences object reads the file itself, so this proves the value is on disk and
    // not just in the memory of the first.
    EXPECT_EQ(engine::Preferences(settings.file, settings.world->GetLog()).GetFloat("Sensitivity"),
              2.5f);
}

TEST(SettingsScreen, StoredValuesAreLoadedAndOutOfRangeOnesIgnored) {
    struct Case {
        const char* key;
        float value;  // stored as an integer for the integer keys
        int level;    // the engine's level afterwards (it starts at 1)
        float sensitivity;
        bool grass;
    };
    // Quality levels run from 0 to 3, so 7 and -1 leave the engine at 1. For the grass only a
    // stored 1 means on: both 0 and 5 switch it off.
    const std::vector<Case> cases = {
        {"QualityLevel", 2, 2, 1, true},        {"QualityLevel", 0, 0, 1, true},
        {"QualityLevel", 7, 1, 1, true},        {"QualityLevel", -1, 1, 1, true},
        {"Sensitivity", 3.25f, 1, 3.25f, true}, {"GrassRendering", 0, 1, 1, false},
        {"GrassRendering", 1, 1, 1, true},      {"GrassRendering", 5, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        Settings settings;
        settings.Start([&c](engine::Preferences& preferences, engine::Presentation& presentation) {
            // Level 1 differs from the level 2 that a first run shows. Without this, the case that
            // stores 2 would pass even if the value were never read.
            presentation.GetQuality().SetLevel(1);
            // The stored type matters: sensitivity is kept as a float, the other two keys as
            // integers.
            if (std::string(c.key) == "Sensitivity")
                preferences.SetFloat(c.key, c.value);
            else
                preferences.SetInt(c.key, int(c.value));
        });
        EXPECT_EQ(settings.Presentation().GetQuality().Level(), c.level);
        // Built with a single true entry, so the comparison also fails if a second toggle stays
        // on.
        std::array<bool, 4> toggles{};
        toggles[std::size_t(c.level)] = true;
        EXPECT_EQ(settings.QualityToggles(), toggles);
        EXPECT_EQ(settings.screen->sensitivity, c.sensitivity);
        EXPECT_EQ(settings.screen->sensitivitySlider->Value(), c.sensitivity);
        EXPECT_EQ(settings.screen->grassToggle->IsOn(), c.grass);
    }
}

TEST(SettingsScreen, RenderScaleAndShadowDistanceReachThePipelineAndTheLabels) {
    Settings settings;
    settings.Start();
    SettingsCanvas& screen = *settings.screen;
    // Start-up applies the sliders.
    EXPECT_EQ(settings.Pipeline().renderScale, 0.75f);
    EXPECT_EQ(screen.renderScaleText->text, "75 %");
    EXPECT_EQ(screen.shadowDistanceText->text, "50m");

    struct ScaleCase {
        float slider, asset;
        const char* label;
    };
    // The scale is held between 0.25 and 1 and cut to two decimals: 0.125 is raised to 0.25, 0.625
    // becomes 0.62 and 2 drops to 1. The label shows the resulting value, not the slider's.
    for (const ScaleCase& c : std::vector<ScaleCase>{{0.125f, 0.25f, "25 %"},
                                                     {0.625f, 0.62f, "62 %"},
                                                     {0.5f, 0.5f, "50 %"},
                                                     {2.0f, 1.0f, "100 %"}}) {
        screen.SetRenderScale(c.slider);
        EXPECT_EQ(settings.Pipeline().renderScale, c.asset) << c.slider;
        EXPECT_EQ(screen.renderScale, c.asset) << c.slider;
        EXPECT_EQ(screen.renderScaleText->text, c.label) << c.slider;
    }
    struct ShadowCase {
        float slider, asset;
        const char* label;
    };
    // The distance is held between 0 and 300. The label leaves out an empty fraction, so 50 gives
    // 50m while 37.5 keeps its decimal.
    for (const ShadowCase& c : std::vector<ShadowCase>{
             {500, 300, "300m"}, {37.5f, 37.5f, "37.5m"}, {-5, 0, "0m"}, {50, 50, "50m"}}) {
        // The slider is set silently and the handler called by hand. It therefore runs once and
        // gets the raw 500 or -5, whatever range the slider itself keeps.
        screen.shadowDistanceSlider->SetValueWithoutNotify(c.slider);
        screen.OnShadowDistanceSliderChanged(c.slider);
        EXPECT_EQ(settings.Pipeline().shadowDistance, c.asset) << c.slider;
        EXPECT_EQ(screen.shadowDistanceText->text, c.label) << c.slider;
    }

    // A new quality level gets the current values on its own asset, and is stored at once.
    screen.SetRenderScale(0.5f);
    screen.SetShadowDistance(120);
    // Switching this toggle on changes the level, which brings in another pipeline asset. The
    // scale and distance set just before must be carried over to it.
    screen.highQualityToggle->SetIsOn(true);
    EXPECT_EQ(settings.Presentation().GetQuality().Level(), 3);
    EXPECT_EQ(settings.QualityToggles(), (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(settings.Pipeline().renderScale, 0.5f);
    EXPECT_EQ(settings.Pipeline().shadowDistance, 120);
    EXPECT_EQ(engine::Preferences(settings.file, settings.world->GetLog()).GetInt("QualityLevel"),
              3);

    // The stepped choice works on the quality settings.
    struct StepCase {
        int step;
        float distance;
    };
    // Steps 0 to 4 pick 0, 60, 90, 120 and 180. Any other step tried here, above or below, falls
    // back to 180.
    for (const StepCase& c :
         std::vector<StepCase>{{0, 0}, {1, 60}, {2, 90}, {3, 120}, {4, 180}, {7, 180}, {-1, 180}}) {
        screen.OnShadowDistanceChanged(c.step);
        // Read from the quality settings and not from the pipeline asset, which the slider handler
        // above changes.
        EXPECT_EQ(settings.Presentation().GetQuality().ShadowDistance(), c.distance) << c.step;
        EXPECT_EQ(screen.shadowDistanceText->text, SettingsCanvas::MetresLabel(c.distance));
    }
}

TEST(SettingsScreen, SensitivityReachesTheCharacterOnlyInTheWorld) {
    Settings settings;
    settings.Start();
    SettingsCanvas& screen = *settings.screen;
    // In the lobby: stored, no character to tell.
    screen.sensitivitySlider->SetValue(1.5f);
    EXPECT_EQ(settings.Preferences().GetFloat("Sensitivity"), 1.5f);
    // Lets a frame pass with no chunk system in the world, so that anything the change left
    // waiting gets its turn without a character.
    settings.world->Step(0.02);

    // In the world before the character exists: applied once it is there.
    auto& chunks = settings.world->CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
    // Two changes before the character is known must end in one application of the last value, 4,
    // and not in one for each.
    screen.sensitivitySlider->SetValue(3);
    screen.sensitivitySlider->SetValue(4);  // one pending application, with the newest value
    engine::GameObject& body = settings.world->CreateObject("Character");
    auto& controller = body.AddComponent<MobileCharacterController>();
    settings.world->Step(0.02);
    // Cleared after the controller's first frame, so a value it set for itself while starting
    // cannot be taken for the sensitivity.
    controller.rotationSpeed = 0;
    settings.world->Step(0.02);
    EXPECT_EQ(controller.rotationSpeed, 0);  // no character yet
    // The body has existed for two frames by now. What the waiting change needs is the chunk
    // system's reference to it.
    chunks.character = &body;
    settings.world->Step(0.02);
    EXPECT_EQ(controller.rotationSpeed, 4);
    // Cleared again to catch a second application: if the change were still pending, the next step
    // would write 4 once more.
    controller.rotationSpeed = 0;
    settings.world->Step(0.02);
    EXPECT_EQ(controller.rotationSpeed, 0);  // once
}

TEST(SettingsScreen, ResolutionPresetsKeepTheNativeAspect) {
    struct Case {
        int nativeWidth, nativeHeight, index;
        int width, height;
    };
    // The index picks a width and the height follows the native aspect: 1720 * 1080 / 1920 is
    // 967.5, rounded to 968, and 1280 * 1080 / 2400 is 576. Index 9 gives the same size as index
    // 2. A native height of 0 has no aspect, so the size stays as it was.
    const std::vector<Case> cases = {
        {1920, 1080, 2, 1720, 968},  {1920, 1080, 0, 720, 405},  {2400, 1080, 1, 1280, 576},
        {1920, 1080, 3, 1920, 1080}, {1920, 1080, 9, 1720, 968}, {1920, 0, 0, 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nativeWidth) + "x" + std::to_string(c.nativeHeight) +
                     " index " + std::to_string(c.index));
        Settings settings;
        settings.Start([&c](engine::Preferences&, engine::Presentation& presentation) {
            presentation.GetScreen().SetNativeSize(c.nativeWidth, c.nativeHeight);
            // A starting size that none of the presets yields, so the case that must change
            // nothing can be told from one that does.
            presentation.GetScreen().SetResolution(640, 360, false);
        });
        // Calls the handler directly, since the index 9 is not meant to be a real entry of the
        // dropdown.
        settings.screen->GetGameObject()
            .GetComponent<ScreenScaleResolution>()
            ->OnDropdownValueChanged(c.index);
        EXPECT_EQ(settings.Presentation().GetScreen().Width(), c.width);
        EXPECT_EQ(settings.Presentation().GetScreen().Height(), c.height);
    }

    Settings settings;
    settings.Start([](engine::Preferences&, engine::Presentation& presentation) {
        presentation.GetScreen().SetNativeSize(1920, 1080);
    });
    auto* presets = settings.screen->GetGameObject().GetComponent<ScreenScaleResolution>();
    settings.screen->screenResolutionDropdown->SetValue(0);  // the screen's dropdown drives it
    EXPECT_EQ(settings.Presentation().GetScreen().Width(), 720);
    // The ends of the slider lead to the widths 1280 and 720, and the slider's own value is
    // stored, not the width.
    presets->scaleSlider->SetValue(1);
    EXPECT_EQ(settings.Preferences().GetFloat("ScreenScaleResolution", -1), 1);
    EXPECT_EQ(settings.Presentation().GetScreen().Width(), 1280);
    presets->scaleSlider->SetValue(0);
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(settings.Preferences().GetFloat("ScreenScaleResolution", -1), 0);
    EXPECT_EQ(settings.Presentation().GetScreen().Width(), 720);
    // The size is 720 by 405 at this point, so a width of 1280 gives a height of 1280 * 405 / 720
    // = 720.
    presets->SetScreenResolution(1280);  // the current size's aspect, full screen
    EXPECT_EQ(settings.Presentation().GetScreen().Height(), 720);
    EXPECT_TRUE(settings.Presentation().GetScreen().FullScreen());
}

// The minimap is on or off: its two toggles are one choice, never both or neither.
TEST(SettingsScreen, TheMinimapTogglesAreOneChoice) {
    Settings settings;
    settings.Start();
    engine::Toggle& off = *settings.screen->miniMapDisable;
    engine::Toggle& on = *settings.screen->miniMapEnable;
    // Both must be in the same group and the group must exist; two toggles without one would
    // compare equal as null.
    ASSERT_TRUE(off.Group() && off.Group() == on.Group());
    EXPECT_TRUE(on.IsOn() && !off.IsOn());
    off.SetIsOn(true);
    EXPECT_TRUE(off.IsOn() && !on.IsOn());
    // Switching off the one that is on is refused, because the group would be left with no choice.
    off.SetIsOn(false);
    EXPECT_TRUE(off.IsOn() && !on.IsOn());
    on.SetIsOn(true);
    EXPECT_TRUE(on.IsOn() && !off.IsOn());
}

TEST(SettingsScreen, ChoicesSurviveARestartAndTheButtonsOpenAndCloseTheScreen) {
    Settings settings;
    settings.Start();
    SettingsCanvas& screen = *settings.screen;
    // Opening and closing work on the canvas and not on the object, so the screen keeps running
    // and applying settings while hidden.
    EXPECT_FALSE(screen.canvas->Enabled());
    engine::GameObject& opener = settings.world->CreateObject("Open");
    auto& open = opener.AddComponent<engine::Button>();
    opener.AddComponent<ConfiguringSettingsButton>();
    // Gives the new component a frame to start and attach itself to the button before the click.
    settings.world->Step(0.02);
    open.Click();
    EXPECT_TRUE(screen.canvas->Enabled());
    screen.GetGameObject()
        .FindChild("Canvas/Panel/CloseButton")
        ->GetComponent<engine::Button>()
        ->Click();
    EXPECT_FALSE(screen.canvas->Enabled());

    screen.sensitivitySlider->SetValue(0.8f);
    screen.lowQualityToggle->SetIsOn(true);
    screen.grassToggle->SetIsOn(false);  // not flushed by the screen: the quit flush keeps it
    // Stands in for the flush at quitting. Without it the grass choice might exist only in memory
    // when the new run reads the file.
    settings.Preferences().Save();
    // From here on the references above, such as screen and open, belong to a destroyed world, so
    // the checks go through settings.screen.
    settings.Start();
    EXPECT_EQ(settings.screen->sensitivity, 0.8f);
    EXPECT_EQ(settings.Presentation().GetQuality().Level(), 1);
    EXPECT_FALSE(settings.screen->grassToggle->IsOn());
}

}  // namespace
}  // namespace game
