/*
 * Feeds simulated fingers, recoil and obstacles to a character and checks where its camera and aim
 * point end up. A test changes `input` or the components, advances the world with `Frame` or
 * `Run`, then reads yaw, pitch and flags from `mobile` and `addition`, so an input change needs a
 * frame before its effect is read. Yaw and pitch add up from one drag to the next, so a test that
 * drags twice must reset them or count on the earlier value. The rule for choosing the aim point
 * is checked as a static function, without a character.
 */
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/player/CameraControllerPanel.hpp"
#include "game/player/JumpMaker.hpp"
#include "game/player/LookCamera.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "tests/movement/CharacterFixture.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class LookTest : public CharacterFixture {
protected:
    // The settings object is made before the character, and its sensitivity of 2 is the factor 2
    // in the expected angles below. The closing 0.2 seconds let the body settle on the floor
    // before a test touches it.
    void SetUp() override {
        AddFloor();
        world.CreateObject("Settings").AddComponent<SettingsCanvas>().sensitivity = 2;
        MakeCharacter({0, RestHeight(), 0});
        Run(0.2);
    }

    // A finger put down at `from` and dragged by `delta` over one frame, then lifted.
    void Drag(Vec2 from, Vec2 delta, int finger = 5) {
        // Press, move and release each get their own frame, so the press at `from` is handled
        // before there is a movement to measure from it.
        input.TouchDown(finger, from);
        Frame();
        input.TouchMove(finger, from + delta);
        Frame();
        input.TouchUp(finger, from + delta);
        Frame();
    }

    // No control of the fixture covers this point, so a drag that starts here turns the camera.
    static constexpr Vec2 kOpenScreen{600, 400};
};

// The turn is pixels times sensitivity times factor: 40 pixels give 40 * 2 * 0.25 = 20 degrees
// normally and 40 * 2 * 0.09 = 7.2 while aiming. A positive y movement lowers the pitch, hence the
// minus sign.
TEST_F(LookTest, DragsTurnByTheFactorTimesTheSensitivityFromTheSettings) {
    EXPECT_FLOAT_EQ(mobile->rotationSpeed, 2);
    struct Case {
        const char* name;
        bool aiming;
        float factor;
    };
    const Case cases[] = {{"normal", false, 0.25f}, {"aiming", true, 0.09f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call toggles and can be refused, so it is made only when the state differs, and the
        // result is asserted.
        if (addition->aim != c.aiming) addition->ChangeAimState();
        ASSERT_EQ(addition->aim, c.aiming);
        mobile->yaw = mobile->pitch = 0;
        Drag(kOpenScreen, {40, 20});
        EXPECT_NEAR(mobile->yaw, 40 * 2 * c.factor, 1e-4);
        EXPECT_NEAR(mobile->pitch, -20 * 2 * c.factor, 1e-4);
    }
    // The last case leaves pitch -3.6 and yaw 7.2. The quaternions are compared by components, so
    // the same rotation with all signs flipped would fail.
    const engine::Quat target = mobile->FollowCameraTarget->GetTransform().Rotation();
    EXPECT_LT(glm::length(target - engine::EulerDegrees(mobile->pitch, mobile->yaw, 0)), 1e-5);
}

// Drags and presses over an open inventory screen or craft menu belong to that screen.
TEST_F(LookTest, NeitherLookNorJumpWhileTheInventoryOrTheCraftMenuIsOpen) {
    auto& inventory = body->AddComponent<InventoryManager>();
    auto& craft = body->AddComponent<CraftManager>();
    mobile->inventoryManager = &inventory;
    mobile->craftManager = &craft;
    controls.jumpButton->inventoryManager = &inventory;
    Frame();  // the inventory starts closed
    const engine::Vec2 jump = controls.jumpButton->GetGameObject()
                                  .GetComponent<engine::RectTransform>()
                                  ->ScreenRect()
                                  .Center();
    // One screen is open at a time, which shows that either flag alone blocks both the look and
    // the jump.
    for (bool* opened : {&inventory.isOpened, &craft.isOpened}) {
        *opened = true;
        mobile->yaw = 0;
        Drag(kOpenScreen, {40, 0});
        EXPECT_EQ(mobile->yaw, 0);
        input.TouchDown(1, jump);
        Frame();
        // Read while the finger is still down, one frame after the press.
        EXPECT_FALSE(mobile->isJumping);
        input.TouchUp(1, jump);
        Frame();
        *opened = false;
    }
    // With both closed the same drag turns again, so the zeros above came from the open screens
    // and not from the wiring.
    Drag(kOpenScreen, {40, 0});
    EXPECT_NE(mobile->yaw, 0);
}

// The panel feeds its own finger's movement into the look camera's axes.
TEST_F(LookTest, TheCameraPanelFeedsItsFingerIntoPanAndTilt) {
    engine::GameObject& panelObject =
        world.CreateObject("CameraPanel", &controls.canvas->GetGameObject());
    auto& rect = panelObject.AddComponent<engine::RectTransform>();
    // With both anchors on one point, `sizeDelta` is the whole size of the panel.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {200, 200};
    panelObject.AddComponent<engine::Image>();
    auto& look = world.CreateObject("LookCamera").AddComponent<LookCamera>();
    auto& panel = panelObject.AddComponent<CameraControllerPanel>();
    panel.sensitivity = 3;
    panel.lookCamera = &look;
    // This frame lets the panel set up the camera: its sensitivity becomes the pan axis's maximum
    // speed, and the tilt axis loses its input name.
    Frame();
    EXPECT_FLOAT_EQ(look.panAxis.maxSpeed, 3);
    EXPECT_TRUE(look.tiltAxis.inputAxisName.empty());

    const Vec2 centre = rect.ScreenRect().Center();
    input.TouchDown(4, centre);
    Frame();
    EXPECT_TRUE(panel.pressed);
    input.TouchMove(4, centre + Vec2(12, -5));
    Frame();
    // The finger's movement arrives unscaled, 12 and -5, because the sensitivity of 3 went into
    // the axis speed instead.
    EXPECT_FLOAT_EQ(look.panAxis.inputAxisValue, 12);
    EXPECT_FLOAT_EQ(look.tiltAxis.inputAxisValue, -5);
    EXPECT_GT(look.panAxis.value, 0);
    // The axis input is movement per frame, not distance from the press, so a finger held still
    // must bring it back to 0.
    Frame();  // the finger rests
    EXPECT_FLOAT_EQ(look.panAxis.inputAxisValue, 0);
    input.TouchUp(4, centre + Vec2(12, -5));
    Frame();
    EXPECT_FALSE(panel.pressed);

    // Off a phone the camera reads the mouse axes itself.
    auto& desktop = world.CreateObject("DesktopPanel").AddComponent<CameraControllerPanel>();
    // Set before the panel's first frame. Both panels drive the same camera, so the axis names
    // change from the ones the phone panel left.
    desktop.isMobile = false;
    desktop.lookCamera = &look;
    Frame();
    EXPECT_EQ(look.panAxis.inputAxisName, "Mouse X");
    EXPECT_EQ(look.tiltAxis.inputAxisName, "Mouse Y");
}

TEST_F(LookTest, DragsFromControlsDoNotTurnExceptFromTheHitButton) {
    engine::GameObject& hit = world.CreateObject("Hit", &controls.canvas->GetGameObject());
    auto& rect = hit.AddComponent<engine::RectTransform>();
    // Anchored to the middle of the bottom edge and reaching 100 up, the button contains the point
    // (500, 50) dragged from below.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0};
    rect.sizeDelta = {100, 100};
    hit.AddComponent<engine::Image>();
    hit.AddComponent<engine::Button>();

    const Vec2 stickCentre = controls.joystick->GetGameObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->ScreenRect()
                                 .Center();
    Drag(stickCentre, {30, 0});
    EXPECT_EQ(mobile->yaw, 0);
    Drag({500, 50}, {30, 0});
    // The drag from the joystick left the yaw at 0, so this is the second drag alone: 30 * 2 *
    // 0.25 = 15 degrees.
    EXPECT_NEAR(mobile->yaw, 30 * 2 * 0.25f, 1e-4);
    EXPECT_TRUE(mobile->touchDictionary.empty());  // lifted fingers are forgotten
}

TEST_F(LookTest, PitchStopsAtSixtyButRecoilPushesPastUntilTheNextDrag) {
    // 1000 pixels are worth 1000 * 2 * 0.25 = 500 degrees, far past either limit from any starting
    // pitch.
    Drag(kOpenScreen, {0, -1000});
    EXPECT_FLOAT_EQ(mobile->pitch, 60);
    Drag(kOpenScreen, {0, 1000});
    EXPECT_FLOAT_EQ(mobile->pitch, -60);

    // A fade that keeps 1 - 5/60 = 11/12 of the kick each frame adds up to 11/12 + (11/12)^2 + ...
    // = 11 kicks, or 22 degrees. That takes the pitch from -60 to about -82, since recoil is not
    // held to the limit.
    mobile->ApplyRecoil();
    Run(1);
    // 2 degrees fading by 5 per second: about 11 times the kick at 60 frames a second.
    EXPECT_NEAR(mobile->pitch, -60 - 2 * 11, 0.5f);
    // The sideways kick may go either way, so only sizes are compared.
    EXPECT_NEAR(std::abs(mobile->yaw), std::abs(mobile->targetRecoilX) * 11, 0.1f);
    EXPECT_LE(std::abs(mobile->targetRecoilX), 0.5f);
    Run(4);  // the last of the kick fades
    // One pixel is worth half a degree, yet the pitch jumps back from about -82 to -60: the limit
    // is applied when a drag is handled. A kick still fading would push it past again, hence the
    // wait before.
    Drag(kOpenScreen, {0, 1});
    EXPECT_FLOAT_EQ(mobile->pitch, -60);
}

TEST_F(LookTest, RecoilKicksHarderWithTheShotgunAndLessWhileAiming) {
    struct Case {
        const char* model;
        bool aiming;
        float kick;
    };
    // Aiming leaves 0.6 of the shotgun's kick: 3 * 0.6 = 1.8.
    const Case cases[] = {{"Revolver", false, 2},
                          {"DoubleBarrelShotgun", false, 3},
                          {"DoubleBarrelShotgun", true, 1.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        addition->heldModelName = c.model;
        if (addition->aim != c.aiming) addition->ChangeAimState();
        // Cleared so that the value read belongs to this shot alone. No frame runs before the
        // check, so the kick has not begun to fade.
        mobile->currentRecoilY = 0;
        mobile->ApplyRecoil();
        EXPECT_FLOAT_EQ(mobile->currentRecoilY, c.kick);
    }
}

TEST_F(LookTest, TheCompassStripFollowsTheCameraYaw) {
    // The offset is (yaw - 160) / 360 wrapped into 0 to 1: 340 gives 180 / 360 = 0.5, and 100
    // gives -60 / 360, which wraps to about 0.833.
    const std::pair<float, float> offsets[] = {{160, 0}, {340, 0.5f}, {100, 1 - 60.0f / 360}};
    for (auto [yaw, u] : offsets)
        EXPECT_NEAR(MobileCharacterController::CompassOffset(yaw, 160), u, 1e-5) << yaw;

    mobile->yaw = 340;
    Run(0.1);
    EXPECT_NEAR(controls.compass->uvRect.x, 0.5f, 1e-3);
}

TEST(AimPoint, ANearOrBehindHitOrAimingTakesThePointTwentyFiveAlongTheRay) {
    // The ray starts 4 behind and 2 above a body that faces +z, so the point 25 along it is (0, 2,
    // 21).
    const Vec3 origin(0, 2, -4), direction(0, 0, 1), body(0, 0, 0), forward(0, 0, 1);
    const Vec3 along = origin + direction * 25.0f;
    struct Case {
        const char* name;
        std::optional<Vec3> hit;
        bool aiming;
        Vec3 point;
    };
    // Each rejected hit fails for one reason. The near wall is ahead but only about 1.1 from the
    // body, and the hit behind is about 3.6 away, so distance alone would accept it.
    const Case cases[] = {
        {"nothing hit", std::nullopt, false, along},
        {"a wall ten ahead", Vec3(0, 2, 10), false, Vec3(0, 2, 10)},
        {"a wall one ahead", Vec3(0, 0.5f, 1), false, along},
        {"behind the body", Vec3(0, 2, -3), false, along},
        {"aiming", Vec3(0, 2, 10), true, along},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            MCAdditionController::ChooseAimPoint(origin, direction, c.hit, c.aiming, body, forward),
            c.point)
            << c.name;
}

TEST_F(LookTest, TheAimRayFindsWallsThroughTheScreenCentre) {
    // A centre at 10.5 and a depth of 1 put the near face at z = 10, which both checks expect.
    engine::GameObject& wall =
        MakeBox(world, "Wall", {0, 2, 10.5f}, {20, 8, 1}, engine::Layers::Default);
    Run(0.1);
    const Vec3 point = addition->GetMouseWorldPosition();
    EXPECT_NEAR(point.z, 10, 1e-3);
    // The stored field must agree with the direct call, as the frames before have refreshed it.
    EXPECT_NEAR(addition->mouseWorldPosition.z, 10, 1e-3);

    // Its face half a unit ahead of the body: the hit lies under 2 units from the character.
    wall.GetTransform().SetPosition({0, 2, 1});
    Run(0.1);
    // The hit is dropped for being too near, so the point falls back to 25 along the ray through
    // the screen centre.
    const engine::Ray ray = engine::Camera::Main(world)->ScreenPointToRay({500, 400});
    EXPECT_LT(glm::length(addition->GetMouseWorldPosition() - ray.GetPoint(25)), 1e-3);
}

TEST_F(LookTest, TheAimButtonSwitchesViewsAndObstaclesCloseTheScope) {
    engine::Camera& camera = *engine::Camera::Main(world);
    // Measured before aiming, as the reference for the closer aiming view.
    const float followDistance = glm::length(camera.GetTransform().Position() -
                                             mobile->FollowCameraTarget->GetTransform().Position());
    addition->ChangeAimState();
    Run(0.1);
    EXPECT_TRUE(addition->aim);
    EXPECT_TRUE(controls.aimView->Enabled());
    EXPECT_FALSE(controls.crosshair->Enabled());
    const float aimDistance = glm::length(camera.GetTransform().Position() -
                                          mobile->FollowCameraTarget->GetTransform().Position());
    EXPECT_LT(aimDistance, followDistance - 1);

    // Something right in front of the gun ends aiming, and refuses it.
    MakeBox(world, "Crate", {0.3f, 1.4f, 0.6f}, {0.4f, 0.4f, 0.2f}, engine::Layers::Default);
    Run(0.1);
    EXPECT_FALSE(addition->aim);
    EXPECT_FALSE(controls.aimView->Enabled());
    EXPECT_TRUE(controls.crosshair->Enabled());
    // The follow target must be back at the root used outside aiming, or the camera would stay in
    // the close view.
    EXPECT_EQ(mobile->FollowCameraTarget.Get(), addition->dfCamRoot.Get());
    // The crate still stands there, so the toggle has to leave aiming off.
    addition->ChangeAimState();
    EXPECT_FALSE(addition->aim);
}

}  // namespace
}  // namespace game::test
