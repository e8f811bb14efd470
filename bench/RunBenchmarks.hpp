#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks the command line selects, for a program that reports its own summary
// afterwards; false when the command line holds options the library does not know.
inline bool RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
