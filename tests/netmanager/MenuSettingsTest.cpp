/*
 * Checks two menu components that set up the screen: one caps the resolution of wide displays, the
 * other sets the frame rate target. The height calculation is tested directly first, then through
 * a component in a stepped world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "game/connection/menu/ScreenScaleControl.hpp"
#include "game/connection/menu/TargetFPS.hpp"

namespace {

TEST(ScreenScaleControl, CapsWideDisplaysAtTheTargetWidthKeepingTheAspect) {
    struct Case {
        int display, width, height, expected;
    };
    // For 2400x1080 the height is 1080 * 1720 / 2400 = 774. Displays of 1600 and 1720 are not
    // wider than the target and give 0.
    for (Case c : {Case{2400, 2400, 1080, 774}, Case{1600, 1600, 720, 0}, Case{1720, 1720, 800, 0},
                   // 1720 / 1146.67 = 1.5 and 1720 / 688 = 2.5: halves go to the even number
                   Case{3440, 3440, 3, 2}, Case{3440, 3440, 5, 2}, Case{3440, 3440, 7, 4}})
        EXPECT_EQ(game::ScreenScaleControl::CappedHeight(c.display, c.width, c.height, 1720),
                  c.expected)
            << c.width << "x" << c.height;

    engine::World world{engine::World::Role::Client, {.logEcho = false}};
    engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    screen.SetNativeSize(2400, 1080);
    // Starting out of full screen shows that the component switches it on as well as changing the
    // size.
    screen.SetResolution(2400, 1080, false);
    world.CreateObject("Scale").AddComponent<game::ScreenScaleControl>();
    world.Step(1.0 / 60);
    EXPECT_EQ(screen.Width(), 1720);
    EXPECT_EQ(screen.Height(), 774);
    EXPECT_TRUE(screen.FullScreen());
}

TEST(TargetFPS, SetsTheFrameRateTargetWithoutVerticalSync) {
    engine::World world{engine::World::Role::Client, {.logEcho = false}};
    engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    world.CreateObject("Fps").AddComponent<game::TargetFPS>();
    // No step is run: the settings must be in place as soon as the component is added.
    EXPECT_EQ(screen.VSyncCount(), 0);
    EXPECT_EQ(screen.TargetFrameRate(), 60);
}

}  // namespace
