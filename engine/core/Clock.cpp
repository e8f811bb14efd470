/*
 * Keeps frame time as a nanosecond count and derives the simulated wall clock from it, so
 * simulated time moves only with BeginFrame.
 */
#include "engine/core/Clock.hpp"

#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::chrono::minutes SystemUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::minutes(local.tm_gmtoff / 60);
}
}  // namespace

Clock::WallTime Clock::UtcNow() const {
    if (!simulated) return std::chrono::system_clock::now();
    return simulatedStart +
           std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(timeNanos));
}

void Clock::UseSimulatedWallClock(WallTime startUtc, std::chrono::minutes offset) {
    simulated = true;
    // Time already elapsed is subtracted because UtcNow adds it back: 30 s into a run, a start of
    // 12:00:00 is stored as 11:59:30, and UtcNow answers 12:00:00.
    simulatedStart = startUtc - std::chrono::duration_cast<WallTime::duration>(
                                    std::chrono::nanoseconds(timeNanos));
    utcOffset = offset;
}

void Clock::UseRealWallClock() {
    simulated = false;
    utcOffset = SystemUtcOffset();
}

void Clock::BeginFrame(double dt) {
    deltaTime = dt;
    timeNanos += std::llround(dt * 1e9);
    ++frameCount;
}

}  // namespace engine
