// The craft queue on the server with 500 players, on the shipped character and tables. In one
// world, blocks of frames with crafting (every craft menu open: a queue sync request every
// frame, as the menu sends it; all five queue positions full) alternate with blocks of the same
// characters idle (menus closed, queues empty). The crafting's cost is the difference between
// the two blocks of a round, so the rest of the characters' work and the machine's changing
// load cancel out. Reports that difference per 30 Hz frame (median over the rounds, with its
// quartiles and extremes) and the idle frame; the goal is at most 1 ms.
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

void BM_CraftMenusOpenWithFullQueues(benchmark::State& state) {
    for (auto _ : state) {
        engine::World server(engine::World::Role::Server, {.name = "bench", .logEcho = false});
        const auto tables = GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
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

        std::vector<std::unique_ptr<engine::MemoryClientTransport>> phones;
        engine::TransportEvents events;
        for (int p = 0; p < kPlayers; ++p) {
            phones.push_back(std::make_unique<engine::MemoryClientTransport>(
                network, "phone" + std::to_string(p)));
            std::string error;
            phones.back()->Connect("127.0.0.1", net.Port(), error);
        }
        const auto drain = [&] {
            for (auto& phone : phones) phone->Poll(events);
        };
        server.Step(kFrame);
        for (int p = 0; p < kPlayers; ++p) {
            const auto hello = Hello(p);
            phones[static_cast<std::size_t>(p)]->Send(engine::Channel::Reliable, hello);
            phones[static_cast<std::size_t>(p)]->Flush();
        }
        for (int i = 0; i < 4 * kPlayers && static_cast<int>(net.Connections().size()) < kPlayers;
             ++i) {
            server.Step(0.001);
            drain();
        }

        std::vector<std::uint32_t> characters;
        std::vector<CraftManager*> crafts;
        for (engine::ConnectionId connection : net.Connections()) {
            engine::GameObject* body = net.Spawn("Character", engine::Vec3(0), engine::Identity(),
                                                 {.owner = connection, .hidden = true});
            characters.push_back(body->GetComponent<engine::NetworkIdentity>()->NetId());
            crafts.push_back(body->GetComponent<CraftManager>());
        }
        // Every queue position full of a 3 s recipe, or every queue empty.
        const CraftInventory_Script* rock = tables->allCraftItems.at(0).get();
        const auto setCrafting = [&](bool on) {
            for (CraftManager* craft : crafts) {
                for (int position = 0; position < CraftManager::QueueSize; ++position) {
                    ServerQueueSlot& slot = craft->craftQueue[static_cast<std::size_t>(position)];
                    if (on && position < CraftManager::QueueSize - 1)
                        slot = {rock->id + position + 1, CraftManager::MaxQueued, 5};
                    else
                        slot.Clear();
                }
                if (on) craft->ServerAddNewCraft(rock->id, CraftManager::MaxQueued);
            }
        };
        // Thread CPU per frame over `frames` frames; with crafting, every menu asks each frame.
        const auto run = [&](bool crafting, int frames) {
            double cpu = 0;
            for (int frame = 0; frame < frames; ++frame) {
                for (std::size_t p = 0; crafting && p < characters.size(); ++p) {
                    const auto request = SyncRequest(characters[p]);
                    phones[p]->Send(engine::Channel::Reliable, request);
                    phones[p]->Flush();
                }
                const double start = ThreadSeconds();
                server.Step(kFrame);
                cpu += ThreadSeconds() - start;
                drain();
            }
            return cpu / frames * 1e3;
        };
        run(false, 60);

        // Each block is a second of frames, a whole turn of the queues' clock, after a second
        // in which the queues start or stop; the order alternates so that a trend in the
        // machine's load does not favour either side.
        constexpr int kRounds = 15;
        constexpr int kBlock = 30;
        std::vector<double> idle, busy, craft;
        for (int round = 0; round < kRounds; ++round) {
            double figures[2] = {0, 0};
            for (int side = 0; side < 2; ++side) {
                const bool on = (side == 0) == (round % 2 == 0);
                setCrafting(on);
                run(on, kBlock);
                figures[on] = run(on, kBlock);
            }
            idle.push_back(figures[0]);
            busy.push_back(figures[1]);
            craft.push_back(figures[1] - figures[0]);
        }
        state.counters["players"] = static_cast<double>(characters.size());
        state.counters["idle_cpu_ms_median"] = Quantile(idle, 0.5);
        state.counters["crafting_cpu_ms_median"] = Quantile(busy, 0.5);
        state.counters["craft_cost_ms_median"] = Quantile(craft, 0.5);
        state.counters["craft_cost_ms_q1"] = Quantile(craft, 0.25);
        state.counters["craft_cost_ms_q3"] = Quantile(craft, 0.75);
        state.counters["craft_cost_ms_min"] = Quantile(craft, 0);
        state.counters["craft_cost_ms_max"] = Quantile(craft, 1);
        state.counters["goal_ms"] = 1;
    }
}
BENCHMARK(BM_CraftMenusOpenWithFullQueues)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
