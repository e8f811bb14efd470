#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A world's random source; seeded per world so that a test run repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}

    void Seed(std::uint64_t seed) { engine.seed(seed); }
    // Uniform in [min, max].
    float Range(float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(engine);
    }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine;
};

}  // namespace engine
