// The client's grass pass on the shipped grass list around the densest meadow, at the authored
// density and at four times it (each clump with three close neighbours): standing still, and
// walking 20 units per pass. The pass looks only at the buckets around the character, so at 4x
// it should cost about 4x (at most about 4.5x). Per frame, the one grass batch should cost at
// most about three times a plain copy of its matrices.
//   grass_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true
//
// Measured (build/bench, Release; 15 cores shared with other builds, load average 7 to 20, so
// two back-to-back runs each; medians in us, 1x / 4x):
//   before (every changed pass copied the shown clumps' matrices into a new batch list, and
//   clumps that left went to the pool while those that came took other objects out of it):
//     standing  9.5 / 36.6   9.0 / 34.1     walking  55.1 / 261   51.4 / 233   (4.7x, 4.5x)
//   after (the batch draws the system's list, changed in place; a leaving clump's object goes
//   straight to an entering clump, the objects looked up together first):
//     standing  7.2 / 29.1   6.6 / 24.7     walking  34.1 / 198   30.2 / 125   (5.8x, 4.1x)
//   The walking ratio over nine runs of 7 to 11 interleaved repetitions: 4.0x to 5.3x, median
//   4.4x.
//   The frame stays at 0.02 to 0.08 times the copy. What still grows faster than the density
//   is the cache: per changed clump its object's lifetime token and pose are read, which at 1x
//   stay in a core's 512 KB second-level cache and at 4x come from the shared third level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/FrameBuilder.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "engine/present/render/Primitives.hpp"
#include "game/app/GameComponents.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/world/GrassRenderingSystem.hpp"

namespace game {
namespace {

// Seconds per pass of every run of each case; the summary compares medians, so that
// repetitions (best interleaved) outweigh a loaded machine.
std::map<std::string, std::vector<double>>& Seconds() {
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

double Median(std::vector<double> runs) {
    if (runs.empty()) return 0;
    std::sort(runs.begin(), runs.end());
    const std::size_t half = runs.size() / 2;
    return runs.size() % 2 ? runs[half] : (runs[half - 1] + runs[half]) / 2;
}

const std::vector<GrassData>& Shipped() {
    static std::vector<GrassData> list =
        GrassList::Load(std::string(FH_SOURCE_DIR) + "/data/map/grass.fhg");
    return list;
}

std::vector<GrassData> Denser(int factor) {
    std::vector<GrassData> list;
    for (const GrassData& clump : Shipped())
        for (int i = 0; i < factor; ++i)
            list.push_back({clump.position + engine::Vec3(0.7f * float(i), 0, 0.4f * float(i)),
                            clump.rotation});
    return list;
}

engine::Vec3 Meadow() {
    std::map<std::pair<int, int>, int> cells;
    for (const GrassData& clump : Shipped())
        ++cells[{int(clump.position.x / 130), int(clump.position.z / 130)}];
    auto best = cells.begin();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it->second > best->second) best = it;
    return {(float(best->first.first) + 0.5f) * 130, 0, (float(best->first.second) + 0.5f) * 130};
}

struct Scene {
    engine::World world{engine::World::Role::Client, {.logEcho = false}};
    GrassRenderingSystem* system = nullptr;
    engine::GameObject* player = nullptr;

    explicit Scene(int factor) {
        static const auto catalogue = engine::AssetCatalogue::Load(
            std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Client));
        engine::Assets::Of(world).SetCatalogue(catalogue);
        engine::Presentation::Of(world).Start({.headless = true});
        engine::GameObject& object = world.CreateObject("Grass Renderer");
        object.AddComponent<engine::InstancedRenderer>().SetMesh(
            std::make_shared<engine::Mesh>(engine::primitives::Quad()));
        auto list = std::make_shared<const std::vector<GrassData>>(Denser(factor));
        GrassRenderingSystem::SetGrassList(world, list);
        system = &object.AddComponent<GrassRenderingSystem>();
        player = &world.CreateObject("Character");
        player->GetTransform().SetPosition(Meadow());
        system->playerTransform = player;
        system->StartGrassRendering();
        system->UpdateGrass();
    }
};

void Pass(benchmark::State& state, bool walking) {
    const int factor = static_cast<int>(state.range(0));
    Scene scene(factor);
    const engine::Vec3 start = scene.player->GetTransform().Position();
    double seconds = 0;
    int step = 0;
    for (auto _ : state) {
        if (walking) {
            // There and back along the meadow, 20 units per pass.
            ++step;
            float x = 20.0f * float(step % 20 < 10 ? step % 20 : 20 - step % 20);
            scene.player->GetTransform().SetPosition(start + engine::Vec3(x, 0, 0));
        }
        const auto begin = std::chrono::steady_clock::now();
        scene.system->UpdateGrass();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    seconds /= double(state.iterations());
    state.counters["shown"] = double(scene.system->activeGrass.size());
    const std::string key = std::string(walking ? "walking" : "standing");
    Seconds()[key + std::to_string(factor)].push_back(seconds);
    if (const double one = Median(Seconds()[key + "1"]); factor == 4 && one > 0)
        state.counters["ratio_to_1x"] = seconds / one;
}

void BM_GrassPassStanding(benchmark::State& state) {
    Pass(state, false);
}
BENCHMARK(BM_GrassPassStanding)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_GrassPassWalking(benchmark::State& state) {
    Pass(state, true);
}
BENCHMARK(BM_GrassPassWalking)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// One frame's gathering of the grass batch against copying the same matrices.
void BM_GrassFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    engine::Presentation& presentation = engine::Presentation::Of(scene.world);
    const std::vector<engine::Mat4>& instances =
        scene.system->GetGameObject().GetComponent<engine::InstancedRenderer>()->Instances();
    double frame = 0, copy = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine::RenderFrame built = engine::BuildRenderFrame(presentation);
        benchmark::DoNotOptimize(built);
        auto middle = std::chrono::steady_clock::now();
        std::vector<engine::Mat4> copied = instances;
        benchmark::DoNotOptimize(copied);
        auto end = std::chrono::steady_clock::now();
        frame += std::chrono::duration<double>(middle - begin).count();
        copy += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["instances"] = double(instances.size());
    state.counters["ratio_to_copy"] = frame / copy;
}
BENCHMARK(BM_GrassFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& s = game::Seconds();
    auto ratio = [&](const char* key) {
        auto one = s.find(std::string(key) + "1"), four = s.find(std::string(key) + "4");
        if (one == s.end() || four == s.end() || game::Median(one->second) <= 0) return 0.0;
        return game::Median(four->second) / game::Median(one->second);
    };
    std::printf(
        "grass pass at 4x density / 1x, medians: standing %.2f, walking %.2f (goal: at most "
        "4.5)\n",
        ratio("standing"), ratio("walking"));
    return 0;
}
