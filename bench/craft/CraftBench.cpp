// The craft queue on the server with 500 players, each with the craft menu open (a queue sync
// request every frame, as the menu sends it) and all five queue positions full, on the shipped
// character and tables. Reports the server's work per 30 Hz frame; the goal is at most 1 ms for
// the crafting, which is the difference to the same characters idle (argument 0: menus closed,
// queues empty), whose other components cost what they cost.
#include <benchmark/benchmark.h>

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
constexpr int kFrames = 300;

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

void BM_CraftMenusOpenWithFullQueues(benchmark::State& state) {
    const bool crafting = state.range(0) != 0;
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

        // A character per connection, every queue position full of a 3 s recipe.
        const CraftInventory_Script* rock = tables->allCraftItems.at(0).get();
        std::vector<std::uint32_t> characters;
        for (engine::ConnectionId connection : net.Connections()) {
            engine::GameObject* body = net.Spawn("Character", engine::Vec3(0), engine::Identity(),
                                                 {.owner = connection, .hidden = true});
            characters.push_back(body->GetComponent<engine::NetworkIdentity>()->NetId());
            auto* crafts = body->GetComponent<CraftManager>();
            if (!crafting) continue;
            for (int position = 0; position < CraftManager::QueueSize - 1; ++position)
                crafts->craftQueue[static_cast<std::size_t>(position)] = {
                    rock->id + position + 1, CraftManager::MaxQueued, 5};
            crafts->ServerAddNewCraft(rock->id, CraftManager::MaxQueued);
        }
        for (int i = 0; i < 60; ++i) {
            server.Step(kFrame);
            drain();
        }

        double cpu = 0, wall = 0, worst = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            for (std::size_t p = 0; crafting && p < phones.size() && p < characters.size(); ++p) {
                const auto request = SyncRequest(characters[p]);
                phones[p]->Send(engine::Channel::Reliable, request);
                phones[p]->Flush();
            }
            const double cpuStart = ThreadSeconds();
            const auto wallStart = std::chrono::steady_clock::now();
            server.Step(kFrame);
            const double frameCpu = ThreadSeconds() - cpuStart;
            cpu += frameCpu;
            worst = std::max(worst, frameCpu);
            wall +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            drain();
        }
        state.counters["players"] = static_cast<double>(characters.size());
        state.counters["server_cpu_ms_per_frame"] = cpu / kFrames * 1e3;
        state.counters["server_wall_ms_per_frame"] = wall / kFrames * 1e3;
        state.counters["server_worst_cpu_ms"] = worst * 1e3;
        state.counters["goal_ms"] = 1;
    }
}
BENCHMARK(BM_CraftMenusOpenWithFullQueues)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
