/*
 * Requests a quit before the headless client's loop starts, then tells whether the loop ended by
 * itself or a watchdog thread had to raise the shared stop flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "game/app/client/ClientProgram.hpp"

namespace game {
namespace {

// Closing the window is a request to quit, like the quit button.
TEST(ClientProgram, ClosingTheWindowEndsTheRun) {
    ClientProgram client(ClientSettings{.headless = true, .framesPerSecond = 1000});
    engine::Presentation::Of(client.GetWorld()).GetInput().RequestQuit();
    std::atomic<bool> stop{false};
    std::atomic<bool> stoppedByTheTest{false};
    std::thread watchdog([&] {
        // 100 sleeps of 100 ms allow the run about ten seconds.
        for (int i = 0; i < 100 && !stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!stop) stoppedByTheTest = true;
        stop = true;
    });
    client.Run(stop);
    // Ends the watchdog's wait within one sleep, so the join stays short.
    stop = true;
    watchdog.join();
    EXPECT_FALSE(stoppedByTheTest);
}

}  // namespace
}  // namespace game
