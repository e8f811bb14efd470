// Ray casts against 10,000 boxes and against a terrain tile.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
namespace {

// Measures single ray casts against either a field of randomly placed boxes or one wavy terrain
// tile. RayScene builds the world, prepares matching lists of origins and directions, and steps
// the world once before any cast. Cast then cycles through those rays, so scene building and
// random draws stay outside the timed loop.
constexpr float kSide = 1000;

struct RayScene {
    explicit RayScene(bool terrain) {
        // The fixed seed repeats the scene from run to run; adding or reordering draws changes
        // everything drawn afterwards.
        Random random(5);
        if (terrain) {
            constexpr int kSamples = 257;
            std::vector<float> heights(kSamples * kSamples);
            for (int row = 0; row < kSamples; ++row)
                for (int column = 0; column < kSamples; ++column)
                    heights[row * kSamples + column] =
                        20 * std::sin(column * 0.05f) * std::cos(row * 0.04f) + 20;
            GameObject& tile = world.CreateObject("terrain");
            tile.SetLayer(Layers::Terrain);
            tile.GetTransform().SetPosition({-kSide / 2, 0, -kSide / 2});
            tile.AddComponent<HeightFieldCollider>().SetHeights(kSamples, kSamples,
                                                                std::move(heights), {kSide, kSide});
        } else {
            for (int i = 0; i < 10000; ++i) {
                GameObject& block = world.CreateObject("block");
                block.SetLayer(Layers::Block);
                block.GetTransform().SetPosition({random.Range(-kSide / 2, kSide / 2),
                                                  random.Range(0.f, 10.f),
                                                  random.Range(-kSide / 2, kSide / 2)});
                block.GetTransform().SetRotation(EulerDegrees(0, random.Range(0.f, 360.f), 0));
                block.AddComponent<BoxCollider>().SetSize(Vec3(random.Range(1.f, 4.f)));
            }
        }
        for (int i = 0; i < 1024; ++i) {
            if (terrain) {
                // Down from above, slanted, as a character's ground rays and aim rays do.
                origins.push_back({random.Range(-400.f, 400.f), 100, random.Range(-400.f, 400.f)});
                // At full slant a ray moves one unit sideways on each axis per unit down. From x =
                // 400 and height 100 it reaches height 0 at x = 500, the tile's edge, after about
                // 173 units, within the cast length of 200.
                directions.push_back(
                    glm::normalize(Vec3(random.Range(-1.f, 1.f), -1, random.Range(-1.f, 1.f))));
            } else {
                origins.push_back({random.Range(-kSide / 2, kSide / 2), random.Range(0.f, 10.f),
                                   random.Range(-kSide / 2, kSide / 2)});
                const float heading = random.Range(0.f, 6.2831853f);
                // Cosine and sine of one angle already form a unit vector, so no normalising is
                // needed.
                directions.push_back(Vec3(std::cos(heading), 0, std::sin(heading)));
            }
        }
        world.Step(world.GetClock().FixedDeltaTime());
    }

    World world{World::Role::Client, WorldOptions{.name = "bench", .logEcho = false}};
    std::vector<Vec3> origins, directions;
};

void Cast(benchmark::State& state, bool terrain) {
    RayScene scene(terrain);
    PhysicsWorld& physics = PhysicsWorld::Of(scene.world);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto hit = physics.Raycast(scene.origins[i], scene.directions[i], 200);
        hits += hit.has_value();
        // Keeps the compiler from dropping a cast whose result is otherwise barely used.
        benchmark::DoNotOptimize(hit);
        // Wraps from 1023 to 0, as the benchmark may run more iterations than there are rays.
        i = (i + 1) % scene.origins.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_fraction"] = static_cast<double>(hits) / state.iterations();
}

void BM_RaycastBoxes(benchmark::State& state) {
    Cast(state, false);
}
void BM_RaycastTerrain(benchmark::State& state) {
    Cast(state, true);
}
BENCHMARK(BM_RaycastBoxes);
BENCHMARK(BM_RaycastTerrain);

}  // namespace
}  // namespace engine
