// World streaming on the server: 200 players running through a world of still streamed
// objects at one density. The world grows, the neighbourhood of each player's volume does not,
// so the cost per fixed step should stay flat. The players keep to a square well inside the
// smallest world, so that every volume sees the same density in both worlds. Messages are
// composed as for real clients but not delivered (no client worlds are stepped). Wall time and
// the thread's CPU time are both reported: on a shared machine the wall time also holds waits.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/app/GameComponents.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/Yaw.hpp"

namespace game {
namespace {

constexpr int kPlayers = 200;
constexpr float kAreaPerObject = 400;  // one object per 20 x 20 units
constexpr float kSpeed = 6;            // units per second, a running character
// The 10,000-object world is 2,000 units wide; the streaming volume's radius is 120: the
// players' square stays 200 units away from its edges.
constexpr float kPlayArea = 1600;
constexpr double kFixedStep = 1.0 / 50;

const char* const kKinds[] = {"Block_Foundation", "Block_Wall",         "Deploy_WoodenBox",
                              "Deploy_Furnace",   "Deploy_WoodenDoor",  "Item_Wood",
                              "Bush_Nettle",      "LootBox_SupplyChest"};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Results {
    double secondsPerStep = 0;
    double cpuSecondsPerStep = 0;
    double streamedPerPlayer = 0;
    // How far the streamed sets' total moved: entries and exits within one step that cancel
    // out are not seen.
    double changesPerStep = 0;
};

std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    static const auto catalogue = engine::AssetCatalogue::Load(
        std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server));
    return catalogue;
}

std::map<int, Results>& AllResults() {
    static std::map<int, Results> results;
    return results;
}

struct Scene {
    explicit Scene(int objects)
        : world(engine::World::Role::Server, {.name = "bench", .logEcho = false}) {
        engine::Assets::Of(world).SetCatalogue(Catalogue());
        auto network = std::make_shared<engine::MemoryNetwork>();
        engine::ServerOptions options;
        options.address = "127.0.0.1";
        options.port = 7777;
        engine::NetworkServer::Of(world).Listen(
            std::make_unique<engine::MemoryServerTransport>(network), options);
        const float side = std::sqrt(objects * kAreaPerObject);
        engine::Random random(11);
        auto& server = engine::NetworkServer::Of(world);
        for (int i = 0; i < objects; ++i)
            server.Spawn(kKinds[i % std::size(kKinds)],
                         {random.Range(-side / 2, side / 2), 0, random.Range(-side / 2, side / 2)},
                         YawRotation(random.Range(0.f, 360.f)), {.hidden = true});
        for (int i = 0; i < kPlayers; ++i) {
            engine::GameObject& character = world.CreateObject("character");
            character.GetTransform().SetPosition({random.Range(-kPlayArea / 2, kPlayArea / 2), 0,
                                                  random.Range(-kPlayArea / 2, kPlayArea / 2)});
            engine::GameObject* player =
                engine::Assets::Of(world).Instantiate("PlayerManager", &character);
            players.push_back(player->GetComponent<PlayerManager>());
            const float heading = random.Range(0.f, 6.2831853f);
            characters.push_back(
                {&character, engine::Vec3(std::cos(heading), 0, std::sin(heading))});
        }
        for (int i = 0; i < 5; ++i) Step();  // first contacts
    }

    // One fixed step: every character runs on, turning back at the edge of the play area.
    void Step() {
        for (auto& [character, heading] : characters) {
            engine::Transform& transform = character->GetTransform();
            engine::Vec3 next = transform.Position() + heading * (kSpeed * float(kFixedStep));
            if (std::abs(next.x) > kPlayArea / 2 || std::abs(next.z) > kPlayArea / 2) {
                heading = -heading;
                next = transform.Position();
            }
            transform.SetPosition(next);
        }
        world.Step(kFixedStep);
    }

    std::size_t Streamed() const {
        std::size_t total = 0;
        for (const PlayerManager* player : players) total += player->triggeredObjects.size();
        return total;
    }

    engine::World world;
    std::vector<PlayerManager*> players;
    std::vector<std::pair<engine::GameObject*, engine::Vec3>> characters;
};

void BM_StreamingStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Scene scene(objects);
    double seconds = 0, cpuSeconds = 0;
    std::size_t changes = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::size_t before = scene.Streamed();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        scene.Step();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::size_t after = scene.Streamed();
        changes += after > before ? after - before : before - after;
        ++steps;
    }
    Results& results = AllResults()[objects];
    results.secondsPerStep = seconds / double(steps);
    results.cpuSecondsPerStep = cpuSeconds / double(steps);
    results.streamedPerPlayer = double(scene.Streamed()) / kPlayers;
    results.changesPerStep = double(changes) / double(steps);
    state.counters["streamed_per_player"] = results.streamedPerPlayer;
}
BENCHMARK(BM_StreamingStep)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& results = game::AllResults();
    for (const auto& [objects, r] : results)
        std::printf(
            "streaming, %d objects: %.1f us per fixed step (%.1f us thread CPU), %.1f objects "
            "streamed per player, %.2f set changes per step\n",
            objects, r.secondsPerStep * 1e6, r.cpuSecondsPerStep * 1e6, r.streamedPerPlayer,
            r.changesPerStep);
    if (results.contains(10000) && results.contains(100000)) {
        const game::Results &small = results.at(10000), &large = results.at(100000);
        std::printf("streaming cost ratio 100,000 / 10,000 objects: %.2f thread CPU, %.2f wall\n",
                    large.cpuSecondsPerStep / small.cpuSecondsPerStep,
                    large.secondsPerStep / small.secondsPerStep);
    }
    return 0;
}
