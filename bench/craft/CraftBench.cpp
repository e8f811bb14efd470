// The craft queue on the server with 500 players, on the shipped character and tables. Two
// servers built alike step in turn, frame by frame: on one every craft menu is open (a queue
// sync request every frame, as the menu sends it) and all five queue positions are full; on the
// other the same characters are idle (menus closed, queues empty). The crafting's cost is the
// difference between the two frames of each pair, so the rest of the characters' work and the
// machine's changing load cancel out. Reports that difference per 30 Hz frame over rounds of a
// second (median over the rounds, with its quartiles and extremes) and the idle frame; the goal
// is at most 1 ms.
//
// Figures (Release, loaded shared machine, `craft_bench`, three back-to-back runs each, craft
// cost median [quartiles] per frame; idle frames 6-10 ms):
//   five answers per answered query:            1.30 [1.13-1.47], 2.83 [2.65-2.97], 2.52
//   [2.11-2.87] only positions the phone lacks (now):       1.59 [1.38-2.08], 1.60
//   [1.40-1.75], 1.04 [0.94-1.28]
// The rest is the server taking in 500 requests a frame (finding each call on its object,
// holding the queries between answers), not the craft queue itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/GameComponents.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

constexpr int kPlayers = 500;
constexpr double kFrame = 1.0 / 30;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<std::uint8_t> Hello(int player) {
    engine::NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(engine::MessageType::Hello));
    w.WriteText("");
    w.WriteText("");
    w.WriteText("dev:bench" + std::to_string(player) + ":Bench");
    return w.Take();
}

std::vector<std::uint8_t> SyncRequest(std::uint32_t character) {
    engine::NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(engine::MessageType::Command));
    w.WriteUInt32(character);
    w.WriteUInt32(engine::RemoteCallId(engine::TypeName<InventorySync>(), "CmdSyncMyCraft"));
    return w.Take();
}

// The value at fraction `at` (0 to 1) of the sorted values.
double Quantile(std::vector<double> values, double at) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1) + 0.5)];
}

// A server with a bound phone and a character for each player.
struct BenchServer {
    std::unique_ptr<engine::World> world;
    std::vector<std::unique_ptr<engine::MemoryClientTransport>> phones;
    std::vector<std::uint32_t> characters;
    std::vector<CraftManager*> crafts;
    engine::TransportEvents events;

    void Drain() {
        for (auto& phone : phones) phone->Poll(events);
    }
    // Thread CPU in ms of one frame; with the menus open each phone asks first.
    double Frame(bool menusOpen) {
        for (std::size_t p = 0; menusOpen && p < characters.size(); ++p) {
            const auto request = SyncRequest(characters[p]);
            phones[p]->Send(engine::Channel::Reliable, request);
            phones[p]->Flush();
        }
        const double start = ThreadSeconds();
        world->Step(kFrame);
        const double cpu = ThreadSeconds() - start;
        Drain();
        return cpu * 1e3;
    }
};

std::unique_ptr<BenchServer> MakeServer(const std::shared_ptr<const GameTables>& tables) {
    auto bench = std::make_unique<BenchServer>();
    bench->world = std::make_unique<engine::World>(
        engine::World::Role::Server, engine::WorldOptions{.name = "bench", .logEcho = false});
    engine::World& server = *bench->world;
    server.Statics<WorldContent>().tables = tables;
    engine::Assets::Of(server).SetCatalogue(engine::AssetCatalogue::Load(
        std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes(ComponentSet::Server)));
    engine::PhysicsWorld::Of(server);
    server.CreateObject("GameManager").AddComponent<GameManager>();
    auto network = std::make_shared<engine::MemoryNetwork>();
    engine::ServerOptions options;
    options.allowDevelopmentTokens = true;
    options.maxConnections = kPlayers + 8;
    options.maxUnsentBytes = 64 * 1024 * 1024;
    engine::NetworkServer& net = engine::NetworkServer::Of(server);
    net.Listen(std::make_unique<engine::MemoryServerTransport>(network), options);
    for (int p = 0; p < kPlayers; ++p) {
        bench->phones.push_back(
            std::make_unique<engine::MemoryClientTransport>(network, "phone" + std::to_string(p)));
        std::string error;
        bench->phones.back()->Connect("127.0.0.1", net.Port(), error);
    }
    server.Step(kFrame);
    for (int p = 0; p < kPlayers; ++p) {
        const auto hello = Hello(p);
        bench->phones[static_cast<std::size_t>(p)]->Send(engine::Channel::Reliable, hello);
        bench->phones[static_cast<std::size_t>(p)]->Flush();
    }
    for (int i = 0; i < 4 * kPlayers && static_cast<int>(net.Connections().size()) < kPlayers;
         ++i) {
        server.Step(0.001);
        bench->Drain();
    }
    for (engine::ConnectionId connection : net.Connections()) {
        engine::GameObject* body = net.Spawn("Character", engine::Vec3(0), engine::Identity(),
                                             {.owner = connection, .hidden = true});
        bench->characters.push_back(body->GetComponent<engine::NetworkIdentity>()->NetId());
        bench->crafts.push_back(body->GetComponent<CraftManager>());
    }
    return bench;
}

void BM_CraftMenusOpenWithFullQueues(benchmark::State& state) {
    for (auto _ : state) {
        const auto tables = GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
        const auto crafting = MakeServer(tables);
        const auto idle = MakeServer(tables);
        // Every queue position full of a 3 s recipe.
        const CraftInventory_Script* rock = tables->allCraftItems.at(0).get();
        for (CraftManager* craft : crafting->crafts) {
            for (int position = 0; position < CraftManager::QueueSize - 1; ++position)
                craft->craftQueue[static_cast<std::size_t>(position)] = {
                    rock->id + position + 1, CraftManager::MaxQueued, 5};
            craft->ServerAddNewCraft(rock->id, CraftManager::MaxQueued);
        }
        for (int frame = 0; frame < 60; ++frame) {
            crafting->Frame(true);
            idle->Frame(false);
        }

        // Each round is a second of frames, a whole turn of the queues' clock; which server
        // steps first alternates, so that neither finds the caches the other left more often.
        constexpr int kRounds = 30;
        constexpr int kRound = 30;
        std::vector<double> idleFrames, craftingFrames, craftCost;
        for (int round = 0; round < kRounds; ++round) {
            double busy = 0, still = 0;
            for (int frame = 0; frame < kRound; ++frame) {
                if (frame % 2 == 0) {
                    busy += crafting->Frame(true);
                    still += idle->Frame(false);
                } else {
                    still += idle->Frame(false);
                    busy += crafting->Frame(true);
                }
            }
            idleFrames.push_back(still / kRound);
            craftingFrames.push_back(busy / kRound);
            craftCost.push_back((busy - still) / kRound);
        }
        state.counters["players"] = static_cast<double>(crafting->characters.size());
        state.counters["idle_cpu_ms_median"] = Quantile(idleFrames, 0.5);
        state.counters["crafting_cpu_ms_median"] = Quantile(craftingFrames, 0.5);
        state.counters["craft_cost_ms_median"] = Quantile(craftCost, 0.5);
        state.counters["craft_cost_ms_q1"] = Quantile(craftCost, 0.25);
        state.counters["craft_cost_ms_q3"] = Quantile(craftCost, 0.75);
        state.counters["craft_cost_ms_min"] = Quantile(craftCost, 0);
        state.counters["craft_cost_ms_max"] = Quantile(craftCost, 1);
        state.counters["goal_ms"] = 1;
    }
}
BENCHMARK(BM_CraftMenusOpenWithFullQueues)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
