// Resource nodes at two table sizes spread evenly over the map: the client's periodic pass with
// a character in the middle of the map and the nodes near it already loaded (the steady state),
// and the bytes the server sends a joining client for the whole table. The pass looks only at
// the grid cells around the character, so its cost follows the nodes near it (ten times as many
// at ten times the density), not the table: the third case keeps the 5k neighbourhood inside
// the 50k table to show that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/RunBenchmarks.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/app/GameComponents.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/NodeKind.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 30;
const engine::Vec3 kStanding(4000, 0, 3200);  // the middle of the map

struct Results {
    double secondsPerPass = 0;
    double secondsPerPassSparse = 0;  // the same table with the 5k neighbourhood
    std::size_t loaded = 0;
    std::size_t joinBytes = 0;
};

std::map<int, Results>& AllResults() {
    static std::map<int, Results> results;
    return results;
}

std::shared_ptr<const engine::AssetCatalogue> Catalogue(ComponentSet set) {
    return engine::AssetCatalogue::Load(std::string(FH_SOURCE_DIR) + "/data",
                                        GameComponentTypes(set));
}

// `nodes` rows spread evenly over the map; with `spreadOnly` set only that many are, and the
// rest crowd a corner far from the character, so its neighbourhood stays as sparse.
std::shared_ptr<const ResourceNodeTable> Table(int nodes, int spreadOnly = 0) {
    auto table = std::make_shared<ResourceNodeTable>();
    engine::Random random(7);
    const auto kinds = NodeKind::All();
    for (int i = 0; i < nodes; ++i) {
        const bool spread = spreadOnly == 0 || i < spreadOnly;
        const engine::Vec3 at =
            spread ? engine::Vec3(random.Range(MapBounds::MinX, MapBounds::MaxX), 0,
                                  random.Range(MapBounds::MinZ, MapBounds::MaxZ))
                   : engine::Vec3(random.Range(MapBounds::MinX, MapBounds::MinX + 1000), 0,
                                  random.Range(MapBounds::MinZ, MapBounds::MinZ + 1000));
        const NodeKind& kind = kinds[std::size_t(i) % kinds.size()];
        table->nodes.push_back({i, std::string(kind.key), at, 0, kind.startHealth});
    }
    return table;
}

std::unique_ptr<engine::World> MakeWorld(engine::World::Role role,
                                         std::shared_ptr<const engine::AssetCatalogue> catalogue,
                                         std::shared_ptr<const ResourceNodeTable> table) {
    auto world = std::make_unique<engine::World>(role, engine::WorldOptions{.logEcho = false});
    engine::Assets::Of(*world).SetCatalogue(std::move(catalogue));
    NodeTables::Of(*world).nodes = std::move(table);
    return world;
}

// Seconds per pass, and how many nodes the pass keeps loaded.
std::pair<double, std::size_t> MeasurePass(benchmark::State& state,
                                           std::shared_ptr<const ResourceNodeTable> table) {
    static const auto catalogue = Catalogue(ComponentSet::Client);
    auto world = MakeWorld(engine::World::Role::Client, catalogue, std::move(table));
    auto* manager = engine::Assets::Of(*world)
                        .Instantiate("ResourceHealthManager")
                        ->GetComponent<ResourceHealthManager>();
    engine::GameObject& character = world->CreateObject("character");
    character.GetTransform().SetPosition(kStanding);
    manager->targetCharacter = &character;
    // Loads finish on later frames; then every near node is in.
    for (int i = 0; i < 5; ++i) {
        manager->UpdatePass();
        world->Step(kFrame);
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->UpdatePass();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["loaded_nodes"] = double(manager->LoadedCount());
    return {seconds / double(state.iterations()), manager->LoadedCount()};
}

void BM_ClientNodePass(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Results& results = AllResults()[nodes];
    std::tie(results.secondsPerPass, results.loaded) = MeasurePass(state, Table(nodes));
    if (nodes == 50000 && AllResults()[5000].secondsPerPass > 0)
        state.counters["ratio_to_5k"] = results.secondsPerPass / AllResults()[5000].secondsPerPass;
}
BENCHMARK(BM_ClientNodePass)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The 50k table around the 5k neighbourhood: the pass should cost what the 5k pass costs.
void BM_ClientNodePassSparseNeighbourhood(benchmark::State& state) {
    Results& results = AllResults()[50000];
    results.secondsPerPassSparse = MeasurePass(state, Table(50000, 5000)).first;
    if (AllResults()[5000].secondsPerPass > 0)
        state.counters["ratio_to_5k"] =
            results.secondsPerPassSparse / AllResults()[5000].secondsPerPass;
}
BENCHMARK(BM_ClientNodePassSparseNeighbourhood)->Unit(benchmark::kMicrosecond);

// Counts the bytes the server hands its transport.
class CountingTransport : public engine::MemoryServerTransport {
public:
    using MemoryServerTransport::MemoryServerTransport;
    void Send(std::uint32_t peer, engine::Channel channel,
              std::span<const std::uint8_t> data) override {
        bytes += data.size();
        MemoryServerTransport::Send(peer, channel, data);
    }
    std::size_t bytes = 0;
};

void BM_ServerSyncForOne(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    static const auto catalogue = Catalogue(ComponentSet::Server);
    const auto table = Table(nodes);
    auto network = std::make_shared<engine::MemoryNetwork>();
    auto server = MakeWorld(engine::World::Role::Server, catalogue, table);
    auto client = MakeWorld(engine::World::Role::Client, catalogue, table);
    auto owned = std::make_unique<CountingTransport>(network);
    CountingTransport& transport = *owned;
    engine::ServerOptions options;
    options.address = "127.0.0.1";
    options.allowDevelopmentTokens = true;
    engine::NetworkServer::Of(*server).Listen(std::move(owned), options);
    auto* manager = engine::Assets::Of(*server)
                        .Instantiate("ResourceHealthManager")
                        ->GetComponent<ResourceHealthManager>();
    engine::Assets::Of(*client).Instantiate("ResourceHealthManager");
    engine::ClientOptions join;
    join.port = engine::NetworkServer::Of(*server).Port();
    join.token = "dev:bench:Bench";
    engine::NetworkClient& net = engine::NetworkClient::Of(*client);
    net.Connect(std::make_unique<engine::MemoryClientTransport>(network), join);
    for (int i = 0; i < 100 && !net.IsConnected(); ++i) {
        server->Step(kFrame);
        client->Step(kFrame);
    }
    if (!net.IsConnected()) {
        state.SkipWithError("the client did not connect");
        return;
    }

    std::size_t bytes = 0;
    for (auto _ : state) {
        transport.bytes = 0;
        manager->SyncForOne(net.Connection());
        server->Step(kFrame);  // flushes to the transport
        bytes = transport.bytes;
        state.PauseTiming();
        client->Step(kFrame);  // the client takes them in, so nothing piles up
        state.ResumeTiming();
    }
    AllResults()[nodes].joinBytes = bytes;
    state.counters["bytes_per_join"] = double(bytes);
    state.counters["bytes_per_node"] = double(bytes) / nodes;
}
BENCHMARK(BM_ServerSyncForOne)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game

int main(int argc, char** argv) {
    if (!RunBenchmarks(argc, argv)) return 1;
    const auto& results = game::AllResults();
    for (const auto& [nodes, r] : results)
        std::printf(
            "nodes, %d in the table: %.2f us per client pass (%zu loaded near the "
            "character), %zu bytes per join\n",
            nodes, r.secondsPerPass * 1e6, r.loaded, r.joinBytes);
    if (results.count(5000) && results.count(50000) && results.at(5000).secondsPerPass > 0) {
        const auto& small = results.at(5000);
        const auto& large = results.at(50000);
        std::printf(
            "50k / 5k: %.2f x the pass time for %.2f x the loaded nodes; %.2f x with "
            "the 50k table around the 5k neighbourhood\n",
            large.secondsPerPass / small.secondsPerPass,
            double(large.loaded) / double(small.loaded),
            large.secondsPerPassSparse / small.secondsPerPass);
    }
    return 0;
}
