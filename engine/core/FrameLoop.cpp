/*
 * Steps a world repeatedly, passing it the capped wall time since the previous pass began, then
 * sleeps out the rest of the period. With reporting on, each step is also timed in wall and thread
 * CPU time, and a full window becomes one log line. Stop conditions are read between steps, so a
 * step under way is finished first.
 */
#include "engine/core/FrameLoop.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/FrameStats.hpp"
#include "engine/core/NetworkThreadCpu.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

void FrameLoop::Run(const std::atomic<bool>& stop, const std::function<bool()>& alsoStop) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / framesPerSecond);
    auto last = Clock::now();
    FrameStats stats;
    auto windowStart = last;
    double networkCpuStart = NetworkThreadCpu::Seconds();
    while (!stop.load() && !(alsoStop && alsoStop())) {
        const auto frameStart = Clock::now();
        // A stall (debugger, suspended process) is not replayed as one huge frame.
        const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), 0.25);
        // Takes the uncapped time, so what a stall lost stays lost: after 3 s the world gets 0.25
        // s, and the next dt starts from here.
        last = frameStart;
        if (statsInterval > 0) {
            const double cpuStart = ThreadCpuSeconds();
            world.Step(dt);
            stats.Add(std::chrono::duration<double>(Clock::now() - frameStart).count(),
                      ThreadCpuSeconds() - cpuStart);
            const double window = std::chrono::duration<double>(Clock::now() - windowStart).count();
            if (window >= statsInterval) {
                const double networkCpu = NetworkThreadCpu::Seconds();
                world.GetLog().Info(stats.TakeLine(window, networkCpu - networkCpuStart));
                windowStart = Clock::now();
                networkCpuStart = networkCpu;
            }
        } else {
            world.Step(dt);
        }
        // The deadline counts from this frame's start. At 50 frames/s a 30 ms step has passed its
        // 20 ms deadline, so the next frame starts at once with a dt near 0.03.
        std::this_thread::sleep_until(frameStart +
                                      std::chrono::duration_cast<Clock::duration>(period));
    }
}

}  // namespace engine
