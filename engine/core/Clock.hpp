#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// A world's sense of time. Frame time advances only when the world steps; the wall clock is the
// real one, or in simulation a fixed start plus the world's elapsed time, so that tests can put
// the server at any hour and run half an hour in milliseconds.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    double Time() const { return static_cast<double>(timeNanos) * 1e-9; }
    std::int64_t TimeNanos() const { return timeNanos; }
    double DeltaTime() const { return deltaTime; }
    double FixedDeltaTime() const { return fixedDeltaTime; }
    std::uint64_t FrameCount() const { return frameCount; }
    void SetFixedDeltaTime(double seconds) { fixedDeltaTime = seconds; }

    WallTime UtcNow() const;
    // Local civil time, as seen by this world's clock (its time zone offset applied).
    WallTime LocalNow() const { return UtcNow() + utcOffset; }

    void UseSimulatedWallClock(WallTime startUtc, std::chrono::minutes offset);
    void UseRealWallClock();

    // Driven by World::Step.
    void BeginFrame(double dt);

private:
    // Whole nanoseconds, so that frame times add up exactly (ten 0.1 s frames are 1 s).
    std::int64_t timeNanos = 0;
    double deltaTime = 0;
    double fixedDeltaTime = 0.02;
    std::uint64_t frameCount = 0;
    bool simulated = false;
    WallTime simulatedStart{};
    std::chrono::minutes utcOffset{0};
};

}  // namespace engine
