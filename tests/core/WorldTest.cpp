/*
 * Checks services of a World that do not depend on scenes: role guards, fixed steps, clocks,
 * posted tasks, type lookup and random numbers. Worlds are built with echo off and moved on by Run
 * or Step, so results follow the given time and not the machine's speed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::World;

TEST(World, RoleGuardsLogTheGameLinesWhenTheRoleIsNotActive) {
    World world(World::Role::Server, {.logEcho = false, .logCapture = true});
    EXPECT_FALSE(engine::RoleGuard::Server(world, "void GameManager::CheckTime()"));
    EXPECT_TRUE(world.GetLog().Contains(
        "[Server] function 'void GameManager::CheckTime()' called when server was not active"));
    EXPECT_FALSE(engine::RoleGuard::Client(world, "void HUDMessage::ShowMessage(string)"));
    EXPECT_TRUE(world.GetLog().Contains(
        "[Client] function 'void HUDMessage::ShowMessage(string)' called when client was not "
        "active"));
    // Being made with the server role does not make the server active; that takes this call. The
    // log is cleared next so that the earlier guard lines do not hide a new one.
    world.SetServerActive(true);
    world.GetLog().Clear();
    EXPECT_TRUE(engine::RoleGuard::Server(world, "void GameManager::CheckTime()"));
    EXPECT_TRUE(world.GetLog().Entries().empty());
}

TEST(World, FixedStepsFollowTheAccumulatedFrameTime) {
    struct Counter : engine::Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    World world(World::Role::Server, {.logEcho = false});
    world.GetClock().SetFixedDeltaTime(0.02);
    auto& counter = world.CreateObject("o").AddComponent<Counter>();
    // Twenty frames of 0.05 hold 2.5 fixed steps each. The half step must carry over to reach 50;
    // dropping it would give 40.
    world.Run(1.0, 0.05);
    EXPECT_EQ(counter.fixed, 50);
    EXPECT_NEAR(world.GetClock().Time(), 1.0, 1e-9);
}

TEST(World, SimulatedWallClockAdvancesWithWorldTime) {
    World world(World::Role::Server, {.logEcho = false});
    const auto start =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(9);
    // The second argument is the offset of local time from UTC; 1800 seconds then move both by 30
    // minutes.
    world.GetClock().UseSimulatedWallClock(start, std::chrono::hours(3));
    world.Run(1800, 1.0);
    EXPECT_EQ(world.GetClock().UtcNow(), start + std::chrono::minutes(30));
    EXPECT_EQ(world.GetClock().LocalNow(),
              start + std::chrono::hours(3) + std::chrono::minutes(30));
}

TEST(World, PostedTasksRunOnTheMainLoopAtTheNextFrame) {
    World world(World::Role::Client, {.logEcho = false});
    int ran = 0;
    std::thread worker([&] { world.Post([&] { ++ran; }); });
    // Joining first means the task is surely queued when ran is read, so 0 shows that posting
    // alone does not run it.
    worker.join();
    EXPECT_EQ(ran, 0);
    world.Step(0.01);
    EXPECT_EQ(ran, 1);
}

TEST(World, FindObjectsOfTypeCanIncludeInactiveOnes) {
    struct Marker : engine::Component {};
    World world(World::Role::Client, {.logEcho = false});
    world.CreateObject("a").AddComponent<Marker>();
    // The false creates the object inactive.
    auto& hidden = world.CreateObject("b", nullptr, false);
    hidden.AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST(World, RandomSourceRepeatsForTheSameSeed) {
    World a(World::Role::Server, {.seed = 7, .logEcho = false});
    World b(World::Role::Server, {.seed = 7, .logEcho = false});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.GetRandom().Range(0, 1000), b.GetRandom().Range(0, 1000));
}

}  // namespace
