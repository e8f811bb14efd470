// A storage box's change pushed on the server, on the shipped templates: 500 players' characters
// are registered and two of them have the box open (goal: the push within 0.1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameComponents.hpp"
#include "game/containers/StorageOpener.hpp"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

// Mean seconds per push, set once the benchmark's loop ends and read by main after the run. It
// stays 0 when a filter leaves the benchmark out, and main then prints 0.0000 ms.
double pushSeconds = 0;

void BM_BoxChangePush(benchmark::State& state) {
    engine::World world(engine::World::Role::Server, {.name = "bench", .logEcho = false});
    engine::Assets::Of(world).SetCatalogue(engine::AssetCatalogue::Load(
        std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server)));
    engine::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 7777;
    auto& server = engine::NetworkServer::Of(world);
    server.Listen(
        std::make_unique<engine::MemoryServerTransport>(std::make_shared<engine::MemoryNetwork>()),
        options);
    engine::PhysicsWorld::Of(world);
    engine::GameObject* box =
        server.Spawn("Deploy_WoodenBox", engine::Vec3(0), engine::Identity(), {.hidden = true});
    std::vector<StorageOpener*> openers;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* body = engine::Assets::Of(world).Instantiate(
            "Character", engine::Vec3(static_cast<float>(i), 0, 0), engine::Identity());
        openers.push_back(body->GetComponent<StorageOpener>());
    }
    // Four steps of 0.05 for the new objects, taken before the openers get their target and
    // outside the timing.
    world.Run(0.2, 0.05);
    // Only these two are pointed at the box. The other 498 are left as they started, so the push
    // runs with many characters that do not have it open.
    openers[10]->targetCabinet = box;
    openers[400]->targetCabinet = box;
    const std::uint32_t id = box->GetComponent<engine::NetworkIdentity>()->NetId();
    double seconds = 0;
    int amount = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The amount grows by one each time (1, 2, 3 and so on), so no push repeats the one
        // before. The world is not stepped inside the loop, so the figure covers this call alone
        // and no frame work.
        openers[10]->SendNewSlotInfoToClients(id, 0, 0, ++amount);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    pushSeconds = seconds / double(state.iterations());
}
BENCHMARK(BM_BoxChangePush)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    // Seconds times 1e3 gives milliseconds: a mean of 0.00005 s prints as 0.0500. The goal is only
    // printed, and missing it does not change the exit code.
    std::printf("box change pushed with 500 registered players: %.4f ms (goal: within 0.1 ms)\n",
                game::pushSeconds * 1e3);
    return 0;
}
