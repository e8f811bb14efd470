/*
 * Runs the benchmarks, then prints the step cost at 10,000 and 100,000 objects and their ratio.
 * The costs come from the one map that StepCosts hands out by reference.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/RunBenchmarks.hpp"
#include "bench/physics/StepCosts.hpp"

namespace engine {
std::map<int, double>& StepCosts() {
    static std::map<int, double> costs;
    return costs;
}
}  // namespace engine

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& costs = engine::StepCosts();
    // at() throws on a missing key, so both sizes must have been recorded.
    if (costs.contains(10000) && costs.contains(100000))
        std::printf(
            "trigger interest: %.1f us per step at 10,000 objects, %.1f us at 100,000; "
            "ratio %.2f\n",
            costs.at(10000) * 1e6, costs.at(100000) * 1e6, costs.at(100000) / costs.at(10000));
    return 0;
}
