// The routine scheduler with many routines waiting for long timers (the despawn timers of a
// world with 100,000 objects) and a few that wake every frame: a frame's resume pass should cost
// what wakes, not what waits.
#include <benchmark/benchmark.h>

#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"

namespace {

engine::Routine Despawn(double seconds) {
    co_await engine::WaitSeconds{seconds};
}

engine::Routine EveryFrame(int& ticks) {
    while (true) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

void BM_ResumeWithWaitingTimers(benchmark::State& state) {
    engine::Log log;
    log.SetEcho(false);
    engine::RoutineScheduler scheduler(log);
    const int waiting = static_cast<int>(state.range(0));
    for (int i = 0; i < waiting; ++i) scheduler.Start(nullptr, Despawn(1e7 + i % 600), 0, 0);
    int ticks = 0;
    for (int i = 0; i < 20; ++i) scheduler.Start(nullptr, EveryFrame(ticks), 0, 0);
    std::uint64_t frame = 1;
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        scheduler.Resume(now, frame++);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["waiting"] = double(scheduler.Count());
}
BENCHMARK(BM_ResumeWithWaitingTimers)->Arg(0)->Arg(12500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
