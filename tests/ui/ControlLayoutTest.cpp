// The shipped control layout screen (under the settings screen) against the HUD the owner's
// character gets: dragging, saving, resetting and what the HUD shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/app/GameComponents.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/ui/DraggableUI.hpp"
#include "game/ui/LoadUIPositions.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// The static local loads the data on the first call, and later calls share that catalogue. Each
// test can then build several worlds without reading the files again.
std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    static auto catalogue = engine::AssetCatalogue::Load(fs::path(FH_SOURCE_DIR) / "data",
                                                         GameComponentTypes(ComponentSet::Client));
    return catalogue;
}

// A phone with the shipped settings screen and its layout screen open.
struct Layout {
    // The random number keeps stored positions of tests running at the same time apart. The member
    // comes before the preferences because their initializer uses it, and members are initialized
    // in order of declaration.
    fs::path file = fs::temp_directory_path() /
                    ("farhollow-layout-" + std::to_string(std::random_device{}()) + ".json");
    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    std::shared_ptr<engine::Preferences> preferences =
        std::make_shared<engine::Preferences>(file, world.GetLog());
    SettingsCanvas* settings = nullptr;
    LoadUIPositions* screen = nullptr;

    Layout() {
        // A fixed size keeps the drags predictable: here one pixel is one canvas unit, so dragging
        // JumpButton by (-60, 30) takes it from (-40, 200) to (-100, 230).
        engine::Presentation::Of(world).GetScreen().SetResolution(1280, 720, false);
        engine::Assets::Of(world).SetCatalogue(Catalogue());
        // Put in place before the screen is instantiated, so whatever the screen reads comes from
        // this test's file.
        engine::Preferences::Use(world, preferences);
        settings =
            engine::Assets::Of(world).Instantiate("SettingsCanvas")->GetComponent<SettingsCanvas>();
        Frame();
        screen = settings->controlLayout.Get();
    }
    // fs::remove just returns false when there is no file, as in tests that never store anything.
    ~Layout() { fs::remove(file); }

    void Frame() { world.Step(1.0 / 60); }
    // Goes through the real button, so the link from the settings screen to the layout screen is
    // tested as well.
    void Open() {
        settings->controlLayoutButton->Click();
        Frame();
    }
    // The name must be that of a control on the layout screen, since the result of the search is
    // dereferenced directly. The HUD has controls with the same names, which this does not reach.
    DraggableUI& Element(const std::string& name) {
        return *screen->GetGameObject().FindChildComponent<DraggableUI>(name);
    }
    Vec2 At(const std::string& name) { return Element(name).rectTransform->anchoredPosition; }
    // In four steps, each beyond the drag threshold (movement below it is not a drag).
    void Drag(const std::string& name, Vec2 by) {
        engine::Input& input = engine::Presentation::Of(world).GetInput();
        // Taken once, before the touch. The control follows the finger, so measuring from its
        // current centre in each step would add up the movement.
        const Vec2 from = Element(name).rectTransform->ScreenRect().Center();
        input.TouchDown(0, from);
        Frame();
        for (int step = 1; step <= 4; ++step) {
            // The float divisor matters: with whole numbers the first three steps would be zero. A
            // drag by -100 passes through -25, -50 and -75.
            input.TouchMove(0, from + by * (step / 4.0f));
            Frame();
        }
        input.TouchUp(0, from + by);
        Frame();
    }
    // The owner's character in the world, with the HUD its owner gets.
    engine::RectTransform& EnterWorld() {
        engine::GameObject* body = engine::Assets::Of(world).Instantiate("Character");
        body->FindChild(CharacterRig::CanvasChild)->SetActive(true);
        CharacterRig::AddOwnerControls(*body);
        // Tells the world which character is the owner's. Saving the layout with this set moves
        // the HUD at once; the lobby test saves before there is any character.
        world.CreateObject("FarhollowChunkSystem").AddComponent<FarhollowChunkSystem>().character =
            body;
        Frame();
        // The path starts at the HUD canvas, so this is the button the player uses in the world
        // and not its draggable copy on the layout screen.
        return *body->FindChildComponent<engine::RectTransform>(
            std::string(CharacterRig::CanvasChild) + "/JumpButton");
    }
};

TEST(ControlLayout, TheScreenOpensWithTheDefaultsAndMovesAControlWithTheFinger) {
    Layout layout;
    EXPECT_FALSE(layout.screen->GetGameObject().ActiveSelf());
    layout.Open();
    ASSERT_TRUE(layout.screen->GetGameObject().ActiveInHierarchy());
    for (const UIPositionData& entry : layout.screen->defaultPositions)
        EXPECT_EQ(layout.At(entry.uiElementName), entry.position) << entry.uiElementName;

    // 100 pixels on a canvas with scale factor 2 are 50 units.
    layout.screen->GetGameObject().GetComponent<engine::Canvas>()->scaleFactor = 2;
    const Vec2 before = layout.At("JumpButton");
    layout.Drag("JumpButton", {-100, 0});
    EXPECT_EQ(layout.At("JumpButton"), before + Vec2(-50, 0));
    EXPECT_FALSE(layout.preferences->HasKey("JumpButton_PosX"));  // only saving stores

    layout.screen->GetGameObject().FindChildComponent<engine::Button>("Close")->Click();
    EXPECT_FALSE(layout.screen->GetGameObject().ActiveSelf());
}

TEST(ControlLayout, AStoredPositionCountsOnlyWithBothKeys) {
    struct Case {
        const char* what;
        bool x, y;
        bool moved;
    };
    // A position counts as a pair. With one key missing the whole default stays, rather than one
    // stored coordinate being mixed with one default.
    const Case cases[] = {
        {"both", true, true, true}, {"x only", true, false, false}, {"y only", false, true, false}};
    for (const Case& c : cases) {
        // A new Layout has its own file, so keys of one case cannot complete the pair of the next.
        Layout layout;
        if (c.x) layout.preferences->SetFloat("AimButton_PosX", -300);
        if (c.y) layout.preferences->SetFloat("AimButton_PosY", 500);
        layout.Open();
        EXPECT_EQ(layout.At("AimButton") == Vec2(-300, 500), c.moved) << c.what;
    }
    // A stored text is no position either.
    Layout layout;
    // Both keys exist here, so checking for their presence is not enough. The x is not a number,
    // and the valid y of 500 must then be ignored too, leaving 360.
    layout.preferences->SetString("AimButton_PosX", "left");
    layout.preferences->SetFloat("AimButton_PosY", 500);
    layout.Open();
    EXPECT_EQ(layout.At("AimButton"), Vec2(-40, 360));
}

TEST(ControlLayout, SavingInTheWorldMovesTheHudAtOnceAndAResetStoresNothing) {
    Layout layout;
    engine::RectTransform& hudJump = layout.EnterWorld();
    EXPECT_EQ(hudJump.anchoredPosition, Vec2(-40, 200));
    layout.Open();
    layout.Drag("JumpButton", {-60, 30});
    layout.Drag("Hit", {40, 40});
    layout.screen->SaveUiPositions();
    // No frame is stepped between saving and this check, so the HUD must have moved within the
    // call itself.
    EXPECT_EQ(hudJump.anchoredPosition, Vec2(-100, 230));
    EXPECT_EQ(layout.preferences->GetFloat("JumpButton_PosX"), -100);
    EXPECT_EQ(layout.preferences->GetFloat("Hit_PosY"), 230);

    // Reset and leave without saving: stored places and the HUD stay.
    layout.screen->ResetPositions();
    EXPECT_EQ(layout.At("JumpButton"), Vec2(-40, 200));
    layout.screen->GetGameObject().SetActive(false);
    EXPECT_EQ(layout.preferences->GetFloat("JumpButton_PosX"), -100);
    EXPECT_EQ(hudJump.anchoredPosition, Vec2(-100, 230));
    // Opened again, the screen shows what is stored.
    layout.Open();
    EXPECT_EQ(layout.At("JumpButton"), Vec2(-100, 230));
}

TEST(ControlLayout, SavingInTheLobbyReachesTheHudWhenItIsNextEnabled) {
    Layout layout;
    layout.Open();
    layout.Drag("CrouchButton", {-40, 40});
    layout.screen->SaveUiPositions();
    // The HUD comes with the character; its controls take the stored place when enabled.
    engine::GameObject* body = engine::Assets::Of(layout.world).Instantiate("Character");
    engine::GameObject& hud = *body->FindChild(CharacterRig::CanvasChild);
    hud.SetActive(true);
    CharacterRig::AddOwnerControls(*body);
    auto* crouch = hud.FindChildComponent<engine::RectTransform>("CrouchButton");
    // The default (-180, 40) plus the drag of (-40, 40). No frame has run since the character was
    // made, so the controls take the stored place while being enabled or added.
    EXPECT_EQ(crouch->anchoredPosition, Vec2(-220, 80));
    // A position stored later shows once the HUD is enabled again.
    layout.preferences->SetFloat("CrouchButton_PosX", -250);
    layout.preferences->SetFloat("CrouchButton_PosY", 60);
    // Writing a preference does not move a HUD that is already active, unlike SaveUiPositions with
    // a character in the world.
    EXPECT_EQ(crouch->anchoredPosition, Vec2(-220, 80));
    // Switching off and on runs the enabling again, which is when the stored pair is read.
    hud.SetActive(false);
    hud.SetActive(true);
    EXPECT_EQ(crouch->anchoredPosition, Vec2(-250, 60));
}

TEST(ControlLayout, DefaultsAreAuthoredOncePerControlAndMissingOnesAreNamed) {
    Layout layout;
    layout.Open();
    LoadUIPositions& screen = *layout.screen;
    // Each draggable control needs an entry in the list, or a reset has no place to put it.
    EXPECT_EQ(screen.defaultPositions.size(), screen.draggableElements.size());

    layout.Drag("Joystick", {30, 30});
    // Takes the places shown now as the new defaults. Joystick was dragged by (30, 30) from (40,
    // 40), so its entry becomes (70, 70).
    screen.SaveDefaultPositionsEditor();
    EXPECT_TRUE(layout.world.GetLog().Contains("Default positions saved."));
    EXPECT_EQ(screen.defaultPositions.front().uiElementName, "Joystick");
    EXPECT_EQ(screen.defaultPositions.front().position, Vec2(70, 70));

    // Takes one entry out to make a control without a default. Loading must then name it in the
    // log, leave it where it was dragged and still go through the others.
    std::erase_if(screen.defaultPositions,
                  [](const UIPositionData& entry) { return entry.uiElementName == "Hit"; });
    layout.Drag("Hit", {50, 0});
    const Vec2 dragged = layout.At("Hit");
    screen.LoadDefaultPositionsEditor();
    EXPECT_TRUE(layout.world.GetLog().Contains(
        "Default position for Hit not found in defaultPositions list."));
    EXPECT_TRUE(layout.world.GetLog().Contains("Default positions loaded from list."));
    EXPECT_EQ(layout.At("Hit"), dragged);
    EXPECT_EQ(layout.At("Joystick"), Vec2(70, 70));
    // New defaults live in the screen's list only. Were they written to the preferences, they
    // would look like positions the player had saved.
    EXPECT_FALSE(layout.preferences->HasKey("Joystick_PosX"));
}

}  // namespace
}  // namespace game
