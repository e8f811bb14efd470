/*
 * Drives coroutines through a World and checks when they resume. Host supplies routines that log
 * their progress in steps; a test starts one, moves simulated time on with Run or Step, and
 * compares steps or the number of live routines. Time is given by those calls, not by a real
 * clock, so the expected frames are exact. Later tests cover the ways a routine ends: stopped by
 * handle, with its owner, on deactivation, by its own call or by an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;
using engine::WaitUntil;
using engine::World;

struct Host : engine::Component {
    std::vector<std::string> steps;

    Routine Timed() {
        steps.push_back("begin");
        co_await WaitSeconds{1.0};
        steps.push_back("after 1 s");
        co_await NextFrame{};
        steps.push_back("next frame");
    }
    Routine Nested() {
        co_await Timed();
        steps.push_back("outer done");
    }
    // Never returns, so it ends when something outside stops it. The first tick comes before the
    // first wait, thus already during StartRoutine.
    Routine Forever() {
        while (true) {
            steps.push_back("tick");
            co_await WaitSeconds{0.5};
        }
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before host, because members are initialized in order of declaration and host is
    // created inside this world.
    World world{World::Role::Server, {.logEcho = false}};
    Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineFixture, WaitsFollowTheSimulatedClock) {
    host.StartRoutine(host.Timed());
    EXPECT_EQ(host.steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    world.Run(0.9, 0.1);
    EXPECT_EQ(host.steps.size(), 1u);
    // The clock goes from 0.9 to 1.0, which ends the one-second wait; the NextFrame wait that
    // follows holds the routine for one more step.
    world.Run(0.1, 0.1);
    EXPECT_EQ(host.steps.back(), "after 1 s");
    world.Step(0.1);
    EXPECT_EQ(host.steps.back(), "next frame");
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    host.StartRoutine(host.Nested());
    // Leaves two frames beyond the one-second wait: enough for the inner NextFrame and for the
    // outer routine to go on.
    world.Run(1.2, 0.1);
    EXPECT_EQ(host.steps,
              (std::vector<std::string>{"begin", "after 1 s", "next frame", "outer done"}));
}

TEST_F(RoutineFixture, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    bool open = false;
    // The lambda captures nothing and takes its inputs as parameters: those are kept in the
    // coroutine frame, while captures would stay in the lambda object. The references still need
    // host and open to outlive the routine.
    auto routine = [](Host& h, bool& flag) -> Routine {
        WaitUntil opened{[&flag] { return flag; }};
        co_await opened;
        h.steps.push_back("opened");
    };
    host.StartRoutine(routine(host, open));
    world.Run(5, 0.5);
    EXPECT_TRUE(host.steps.empty());
    open = true;
    world.Step(0.5);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"opened"}));
}

// Timers, next-frame waits and conditions that come due in the same frame resume in the order
// their routines started; a stopped routine's timer never fires.
TEST_F(RoutineFixture, RoutinesDueInOneFrameRunInTheOrderTheyStarted) {
    auto after = [](Host& h, double seconds, std::string name) -> Routine {
        co_await WaitSeconds{seconds};
        h.steps.push_back(name);
        co_await WaitSeconds{0};  // never again in the same frame
        h.steps.push_back(name + " again");
    };
    auto nextFrame = [](Host& h) -> Routine {
        co_await NextFrame{};
        h.steps.push_back("next");
    };
    auto whenSet = [](Host& h, bool& flag) -> Routine {
        WaitUntil set{[&flag] { return flag; }};
        co_await set;
        h.steps.push_back("until");
    };
    bool flag = false;
    host.StartRoutine(after(host, 0.9, "long"));
    auto stopped = host.StartRoutine(after(host, 0.9, "stopped"));
    host.StartRoutine(whenSet(host, flag));
    // At 0.5 nothing is due yet. The next step reaches 1.0, past both 0.9 for long and 0.5 + 0.1 =
    // 0.6 for short, so four waits come due together and start order decides, not due time.
    world.Run(0.5, 0.5);
    flag = true;
    host.StartRoutine(after(host, 0.1, "short"));
    host.StartRoutine(nextFrame(host));
    host.StopRoutine(stopped);
    world.Step(0.5);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"long", "until", "short", "next"}));
    world.Step(0.5);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"long", "until", "short", "next", "long again",
                                                    "short again"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, StopByHandleEndsOnlyThatRoutine) {
    auto first = host.StartRoutine(host.Forever());
    auto second = host.StartRoutine(host.Forever());
    host.StopRoutine(first);
    EXPECT_FALSE(host.IsRoutineRunning(first));
    EXPECT_TRUE(host.IsRoutineRunning(second));
    // Drops the ticks both routines wrote on starting.
    host.steps.clear();
    world.Run(1.0, 0.25);
    EXPECT_EQ(host.steps.size(), 2u);  // only the second ticks, at 0.5 and 1.0
}

TEST_F(RoutineFixture, RoutinesStopWithTheirOwnerAndWithDeactivation) {
    host.StartRoutine(host.Forever());
    host.GetGameObject().SetActive(false);
    // Checked without a step in between: deactivation drops the routines at once.
    EXPECT_EQ(world.Routines().Count(), 0u);
    host.GetGameObject().SetActive(true);
    host.StartRoutine(host.Forever());
    world.Destroy(&host.GetGameObject());
    world.Step(0.1);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, InactiveObjectCannotStartARoutine) {
    host.GetGameObject().SetActive(false);
    EXPECT_FALSE(host.StartRoutine(host.Forever()));
}

TEST_F(RoutineFixture, RoutineMayStopItselfWhileRunning) {
    engine::RoutineHandle self;
    auto routine = [](Host& h, engine::RoutineHandle& handle) -> Routine {
        // By the time this wait ends, StartRoutine has returned and self is set; the handle is
        // taken by reference to see that value.
        co_await NextFrame{};
        h.StopRoutine(handle);
        h.steps.push_back("after stop");  // runs on to its next wait, then is dropped
        co_await NextFrame{};
        h.steps.push_back("never");
    };
    self = host.StartRoutine(routine(host, self));
    world.Run(0.5, 0.1);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"after stop"}));
}

TEST_F(RoutineFixture, FailingRoutineIsLoggedAndDropped) {
    world.GetLog().SetCapture(true);
    auto routine = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host.StartRoutine(routine());
    world.Step(0.1);
    EXPECT_TRUE(world.GetLog().Contains("routine failed: boom"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, WaitUntilConditionMayOwnWhatItCaptures) {
    auto token = std::make_shared<int>(3);
    auto routine = [](Host& h, std::shared_ptr<int> owned) -> Routine {
        WaitUntil seen{[owned] { return *owned == 4; }};
        co_await seen;
        h.steps.push_back("seen 4");
    };
    host.StartRoutine(routine(host, token));
    // The value is still 3, so this frame leaves the routine waiting.
    world.Step(0.1);
    *token = 4;
    world.Step(0.1);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"seen 4"}));
    EXPECT_EQ(token.use_count(), 1);  // the condition let go of its copy
}

}  // namespace
