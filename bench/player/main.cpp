/*
 * Runs the benchmarks, then divides the arc and sight costs by that of one ray. An arc of 30 us
 * against a ray of 0.5 us prints as 60.0.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/RunBenchmarks.hpp"
#include "bench/player/ArcCosts.hpp"

namespace game {
std::map<std::string, double>& ArcCosts() {
    static std::map<std::string, double> costs;
    return costs;
}
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& costs = game::ArcCosts();
    // The summary needs all three entries, since at() throws on a missing name.
    if (costs.contains("ray") && costs.contains("arc") && costs.contains("sight"))
        std::printf("throw arc: %.1f single rays (goal 60); shot sight check: %.1f (goal 20)\n",
                    costs.at("arc") / costs.at("ray"), costs.at("sight") / costs.at("ray"));
    return 0;
}
