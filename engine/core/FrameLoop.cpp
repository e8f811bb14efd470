#include "engine/core/FrameLoop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.hpp"

namespace engine {

void FrameLoop::Run(const std::atomic<bool>& stop, const std::function<bool()>& alsoStop) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / framesPerSecond);
    auto last = Clock::now();
    while (!stop.load() && !(alsoStop && alsoStop())) {
        const auto frameStart = Clock::now();
        // A stall (debugger, suspended process) is not replayed as one huge frame.
        const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.25);
        last = frameStart;
        world.Step(dt);
        std::this_thread::sleep_until(frameStart +
                                      std::chrono::duration_cast<Clock::duration>(period));
    }
}

}  // namespace engine
