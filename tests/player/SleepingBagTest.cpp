// A bag's cool-down on the server and the countdown on its toggle on the phone, on the
// simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "game/player/SleepingBagToggleCoolDownScript.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game {
namespace {

// Sixty steps make one simulated second, so the cool-down and the countdown run on world time and
// the test never waits in real time.
constexpr double kFrame = 1.0 / 60;

TEST(SleepingBag, ACoolDownLastsTwoMinutesFromItsLastStart) {
    struct Case {
        const char* name;
        double againAt;  // a second start; none when negative
        double freeAt;
    } const cases[] = {{"one start", -1, 120}, {"started again at 60 s", 60, 180}};
    for (const Case& c : cases) {
        // Each case gets its own world, so neither the clock nor a running routine carries over
        // from the case before.
        engine::World world{engine::World::Role::Server, {.name = "server", .logEcho = false}};
        auto& bag = world.CreateObject("SleepingBag").AddComponent<SleepingBagInfo>();
        // Counted after the bag is added, so the later counts show just the routine that
        // StartCoolDown begins.
        const std::size_t routines = world.Routines().Count();
        bag.StartCoolDown();
        EXPECT_EQ(bag.coolDownTime, 120) << c.name;
        if (c.againAt >= 0) {
            world.Run(c.againAt, kFrame);
            bag.StartCoolDown();
            EXPECT_EQ(bag.coolDownTime, 120) << c.name;
            // The second start must replace the first routine. With both running, the count would
            // be two higher.
            EXPECT_EQ(world.Routines().Count(), routines + 1) << c.name;
        }
        // Stops half a second before the end, clear of the tick itself. For the restart at 60 s
        // this is 180 - 60 - 0.5 = 119.5 s after the second start, the same as 120 - 0 - 0.5 for a
        // single start. The time then reads 1, and one more second crosses zero.
        world.Run(c.freeAt - std::max(c.againAt, 0.0) - 0.5, kFrame);
        EXPECT_EQ(bag.coolDownTime, 1) << c.name;
        world.Run(1, kFrame);
        EXPECT_EQ(bag.coolDownTime, 0) << c.name;
        EXPECT_EQ(world.Routines().Count(), routines) << c.name;
    }
}

TEST(SleepingBag, TheShippedToggleCountsDownEachSecondAndUnlocksAtZero) {
    engine::World world{engine::World::Role::Client, {.name = "client", .logEcho = false}};
    engine::Assets::Of(world).SetCatalogue(test::GameCatalogue(nullptr, ComponentSet::Client));
    engine::GameObject& object = *engine::Assets::Of(world).Instantiate("SleepingBagToggle");
    auto& countdown = *object.GetComponent<SleepingBagToggleCoolDownScript>();
    auto& toggle = *object.GetComponent<engine::Toggle>();
    world.Step(kFrame);
    EXPECT_FALSE(toggle.IsInteractable());  // authored locked
    countdown.StartCountdown(120);
    std::vector<std::string> shown, expected;
    // The label is read before the clock moves, which gives 121 readings from "120s" down to "0s".
    // The last pass runs no further second, so the checks after the loop see the toggle at zero.
    for (int second = 120; second >= 0; --second) {
        expected.push_back(std::to_string(second) + "s");
        shown.push_back(countdown.CDtimeText->text);
        EXPECT_EQ(toggle.IsInteractable(), second == 0) << second;
        if (second > 0) world.Run(1, kFrame);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(toggle.IsInteractable());
    EXPECT_FALSE(countdown.blockPanel->ActiveSelf());
}

}  // namespace
}  // namespace game
