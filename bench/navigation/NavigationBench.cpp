// Routes of about 30 units, an animal's wander, over nine tiles of generated terrain around
// the first spawn point, walkable by the animals' rules.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/RunBenchmarks.hpp"
#include "engine/core/Random.hpp"
#include "engine/navigation/NavGrid.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/terrain/TerrainModel.hpp"

namespace {

constexpr float kTile = 400, kReach = 30;
constexpr int kSamples = game::MapTile::DefaultSamples;

// Builds the terrain grid and 256 start and end pairs up front, so that the benchmark times path
// finding alone.
struct Routes {
    Routes() : grid({.waterLine = float(game::TerrainModel::SeaLevel), .maxSlope = 0.6f}) {
        const game::TerrainModel model(game::TerrainModel::DefaultSeed, {});
        // Samples include both edges of a tile, hence one interval fewer than samples; the last
        // column of one tile lies on the first of the next.
        const float spacing = kTile / (kSamples - 1);
        for (int tz = 0; tz < 3; ++tz)
            for (int tx = 0; tx < 3; ++tx) {
                // The nine tiles span x 800 to 2000 and z 0 to 1200; starts are drawn 100 units
                // inside that.
                const engine::Vec2 origin(800 + tx * kTile, tz * kTile);
                std::vector<float> heights;
                for (int row = 0; row < kSamples; ++row)
                    for (int column = 0; column < kSamples; ++column)
                        heights.push_back(float(
                            model.Height(origin.x + column * spacing, origin.y + row * spacing)));
                grid.AddField(origin, spacing, kSamples, kSamples, heights);
            }
        // A fixed seed gives the same candidate points on every run.
        engine::Random random(7);
        while (pairs.size() < 256) {
            const engine::Vec3 from(random.Range(900.f, 1900.f), 0, random.Range(100.f, 1100.f));
            const auto start = grid.NearestWalkable(from + engine::Vec3(0, 40, 0), 60);
            if (!start) continue;
            const float turn = random.Range(0.f, 6.2831853f);
            const auto end = grid.NearestWalkable(
                *start + engine::Vec3(std::cos(turn), 0, std::sin(turn)) * kReach, kReach);
            // Only pairs with a route are kept, so no timed search is a failed one. The loop runs
            // until 256 are found.
            if (end && !grid.FindPath(*start, *end).empty()) pairs.push_back({*start, *end});
        }
    }
    engine::NavGrid grid;
    std::vector<std::pair<engine::Vec3, engine::Vec3>> pairs;
};

void BM_AnimalRoute(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the costly setup then happens once, outside the timed loop.
    static Routes routes;
    std::size_t i = 0, points = 0;
    for (auto _ : state) {
        const auto& [from, to] = routes.pairs[i++ % routes.pairs.size()];
        const std::vector<engine::Vec3> path = routes.grid.FindPath(from, to);
        points += path.size();
        benchmark::DoNotOptimize(path.data());
    }
    // Average number of path points per search.
    state.counters["points"] = double(points) / double(state.iterations());
}
BENCHMARK(BM_AnimalRoute)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
