// The throw arc a phone rebuilds every frame among 10,000 boxes, and the server's sight check of
// a shot's report, each against single ray casts of the same scene.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/player/ArcCosts.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace {
// Counts calls of the operator new below across the whole program. It is atomic because the
// replacement serves every thread.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator new; the default array form forwards here, so vectors and arrays
// are counted too. malloc(0) may return null, which would look like a failure, so a size of 0 asks
// for 1 byte.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace game {
namespace {

using engine::Vec3;
constexpr float kSide = 1000;

// A world with 10,000 boxes at repeatable places. Each benchmark builds its own with the same
// generator argument, so ray, arc and sight costs are measured against the same boxes and can be
// divided by each other.
struct BoxScene {
    explicit BoxScene(engine::World::Role role) : world(role, {.name = "bench", .logEcho = false}) {
        engine::Random random(7);
        for (int i = 0; i < 10000; ++i) {
            engine::GameObject& block = world.CreateObject("block");
            block.SetLayer(engine::Layers::Block);
            // A braced list is evaluated left to right, so the draws for x, y and z keep their
            // order with every compiler.
            block.GetTransform().SetPosition({random.Range(-kSide / 2, kSide / 2),
                                              random.Range(0.f, 10.f),
                                              random.Range(-kSide / 2, kSide / 2)});
            block.AddComponent<engine::BoxCollider>().SetSize(Vec3(random.Range(1.f, 4.f)));
        }
        // One step before any timing keeps the first step's work on the new boxes out of the
        // measured loops.
        world.Step(world.GetClock().FixedDeltaTime());
    }
    engine::World world;
};

using Clock = std::chrono::steady_clock;

// The mean wall time of one iteration since `start`, for the summary.
void Record(benchmark::State& state, const char* name, Clock::time_point start) {
    // Without iterations there is no mean, and the division below would be by zero.
    if (state.iterations() == 0) return;
    const std::chrono::duration<double> spent = Clock::now() - start;
    // 0.5 s over 1,000 iterations is stored as 0.0005. The library may call a benchmark several
    // times while it settles on an iteration count; each call overwrites the entry, so the last
    // one stays.
    ArcCosts()[name] = spent.count() / static_cast<double>(state.iterations());
}

void BM_SingleRay(benchmark::State& state) {
    BoxScene scene(engine::World::Role::Client);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene.world);
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.Raycast(Vec3(0, 5, 0), Vec3(1, 0, 0), 20));
    Record(state, "ray", start);
}

void BM_ThrowArc(benchmark::State& state) {
    BoxScene scene(engine::World::Role::Client);
    engine::GameObject& aim = scene.world.CreateObject("Aim");
    aim.GetTransform().SetPosition(Vec3(0, 5, 0));
    engine::GameObject& hand = scene.world.CreateObject("Hand");
    hand.GetTransform().SetPosition(Vec3(0.3f, 5, 0.3f));
    HitMaker& maker = scene.world.CreateObject("HitButton").AddComponent<HitMaker>();
    maker.raycastOrigin = &aim;
    maker.startTransform = &hand;
    // A first call outside the loop keeps one-time work, such as the first growth of a buffer, out
    // of the time and the allocation count.
    maker.CalculateTrajectory();
    const long before = allocations.load();
    const auto start = Clock::now();
    for (auto _ : state) maker.CalculateTrajectory();
    Record(state, "arc", start);
    // The difference is a total over all iterations, not a count per call.
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    state.counters["points"] = static_cast<double>(maker.trajectoryPoints1.size());
}

void BM_ShotSightCheck(benchmark::State& state) {
    BoxScene scene(engine::World::Role::Server);
    engine::GameObject& shooter = scene.world.CreateObject("Shooter");
    auto& character = shooter.AddComponent<MobileCharacterController>();
    engine::GameObject& target = scene.world.CreateObject("Target");
    target.AddComponent<MobileCharacterController>();
    target.GetTransform().SetPosition(Vec3(30, 0, 0));
    // Steps once with both characters in place, 30 units apart along x, before the sight check is
    // timed.
    scene.world.Step(scene.world.GetClock().FixedDeltaTime());
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(character.InSight(target));
    Record(state, "sight", start);
}

BENCHMARK(BM_SingleRay);
BENCHMARK(BM_ThrowArc);
BENCHMARK(BM_ShotSightCheck);

}  // namespace
}  // namespace game
