// One server blast among 100 colliders (one overlap, at most six rays each) against 700 single
// ray casts of the same length in the same scene: the blast should cost no more than the rays,
// and allocate no more than its rays do (it keeps its results in fixed buffers).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameComponents.hpp"
#include "game/player/Explosion.hpp"

namespace {

// Atomic because the replaced operator new below serves the whole program, so any thread may raise
// it.
std::atomic<long> allocations{0};

}  // namespace

// Replaces the global operator new for the whole process, so allocations inside the engine and the
// standard containers count too. The default array form forwards here; the forms for over-aligned
// types do not and stay uncounted.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace game {
namespace {

constexpr int kColliders = 100;
constexpr int kRays = 700;

// 100 boxes within the blast's radius, some hiding others, on flat ground.
struct Scene {
    Scene() {
        engine::Assets::Of(world).SetCatalogue(engine::AssetCatalogue::Load(
            std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server)));
        engine::MyTransformSync::SetGroundHeight(world, [](float, float) { return 0.f; });
        // A fixed seed keeps the boxes the same from run to run, so that timings can be compared.
        engine::Random random(9);
        for (int i = 0; i < kColliders; ++i) {
            engine::GameObject& box = world.CreateObject("box");
            box.SetLayer(engine::Layers::Block);
            box.GetTransform().SetPosition(
                {random.Range(-3.f, 3.f), random.Range(0.5f, 3.f), random.Range(-3.f, 3.f)});
            // One random edge length from 0.2 to 1 fills all three axes, so each box is a cube.
            box.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(random.Range(0.2f, 1.f)));
        }
        engine::GameObject* charge = engine::Assets::Of(world).Instantiate(
            "SatchelCharge", engine::Vec3(0, 0.3f, 0), engine::Identity());
        explosion = charge->GetComponent<Explosion>();
        // One fixed step runs before either benchmark starts counting, which keeps the first step
        // after creation out of the figures.
        world.Step(world.GetClock().FixedDeltaTime());
    }

    engine::World world{engine::World::Role::Server,
                        engine::WorldOptions{.name = "bench", .logEcho = false}};
    Explosion* explosion = nullptr;
};

// Built on the first call and then shared by both benchmarks. They call it before reading the
// allocation counter, so the setup is not charged to them.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_OneBlast(benchmark::State& state) {
    Scene& scene = TheScene();
    const long before = allocations.load();
    // Every iteration sets off the same charge through the same pointer, so Explode must leave the
    // component alive.
    for (auto _ : state) scene.explosion->Explode();
    // The average per blast: 1400 allocations over 200 iterations would show as 7.
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneBlast)->Unit(benchmark::kMicrosecond);

void BM_RayCasts(benchmark::State& state) {
    Scene& scene = TheScene();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene.world);
    engine::Random random(4);
    std::vector<engine::Vec3> directions;
    // The directions are drawn and stored before the counter is read, so the vector's growth is
    // not counted as the rays' own.
    for (int i = 0; i < kRays; ++i)
        directions.push_back(glm::normalize(engine::Vec3(
            random.Range(-1.f, 1.f), random.Range(-0.2f, 1.f), random.Range(-1.f, 1.f))));
    const long before = allocations.load();
    // One iteration casts all 700 rays, so its time and allocations stand directly beside those of
    // one blast. The rays start where the charge was placed and use its layer mask.
    for (auto _ : state)
        for (const engine::Vec3& direction : directions)
            benchmark::DoNotOptimize(physics.Raycast(engine::Vec3(0, 0.3f, 0), direction, 4,
                                                     scene.explosion->targetLayers));
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCasts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
