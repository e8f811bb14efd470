// The server's send path over the in-memory wire: 200 bound connections, each frame one call
// to every client (a relayed pose's size) 20 times and 5 calls to each connection; and the
// node state of the shipped table's size (8,858 rows) to one connection. Reports the packets
// per connection and frame, the heap allocations per message while the calls are made and
// while the clients receive them, and the time per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/net/BenchWorld.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetComponents.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkServer.hpp"

namespace {
std::atomic<std::size_t> allocations{0};
}

// Every allocation of the program is counted; the replaced pair is malloc and free throughout,
// which the compiler cannot see across its inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

class Relay : public NetworkBehaviour {
public:
    Relay() {
        RegisterClientRpc("RpcPose", &Relay::RpcPose);
        RegisterTargetRpc("TargetRow", &Relay::TargetRow);
    }
    void RpcPose(const Vec3&, const Quat&) { ++received; }
    void TargetRow(std::int32_t, float, bool) { ++received; }
    void Pose() { SendRpc(&Relay::RpcPose, Vec3(1, 2, 3), Identity()); }
    void Row(ConnectionId to, std::int32_t index) {
        SendTarget(to, &Relay::TargetRow, index, 500.0f, false);
    }
    std::size_t received = 0;
};

constexpr std::size_t kClients = 200;
constexpr int kFrames = 300;
constexpr int kPosesPerFrame = 20;
constexpr int kTargetsPerFrame = 5;
constexpr int kNodeRows = 8858;

void BM_ServerSendPath(benchmark::State& state) {
    for (auto _ : state) {
        auto catalogue = bench::PlayerCatalogue<Relay>("Relay");
        auto network = std::make_shared<MemoryNetwork>();
        auto server = bench::MakeWorld(World::Role::Server, catalogue);
        auto transport = std::make_unique<MemoryServerTransport>(network);
        MemoryServerTransport& wire = *transport;
        ServerOptions options;
        options.allowDevelopmentTokens = true;
        options.playerTemplate = "BenchPlayer";
        NetworkServer& net = NetworkServer::Of(*server);
        net.Listen(std::move(transport), options);
        std::vector<std::unique_ptr<World>> clients;
        for (std::size_t c = 0; c < kClients; ++c) {
            clients.push_back(bench::MakeWorld(World::Role::Client, catalogue));
            ClientOptions clientOptions;
            clientOptions.address = "0.0.0.0";
            clientOptions.port = net.Port();
            clientOptions.token = "dev:bench" + std::to_string(c) + ":Bench";
            NetworkClient::Of(*clients.back())
                .Connect(std::make_unique<MemoryClientTransport>(network), clientOptions);
        }
        auto step = [&] {
            server->Step(1.0 / 60);
            for (auto& client : clients) client->Step(1.0 / 60);
        };
        for (int i = 0; i < 600 && net.PlayerCount() < static_cast<int>(kClients); ++i) step();
        for (int i = 0; i < 30; ++i) step();
        const auto connections = net.Connections();
        Relay* sender = server->FindObjectsOfType<Relay>().at(0);

        std::size_t messages = 0, allocated = 0, allocatedReceiving = 0;
        double sendSeconds = 0, frameSeconds = 0;
        const std::uint64_t packetsBefore = wire.PacketsSent();
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = Clock::now();
            const std::size_t before = allocations.load();
            for (int k = 0; k < kPosesPerFrame; ++k) sender->Pose();
            for (ConnectionId to : connections)
                for (int k = 0; k < kTargetsPerFrame; ++k) sender->Row(to, k);
            allocated += allocations.load() - before;
            messages += kPosesPerFrame * kClients + kTargetsPerFrame * kClients;
            sendSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            server->Step(1.0 / 60);  // the flush at the frame's end
            frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            const std::size_t beforeReceiving = allocations.load();
            for (auto& client : clients) client->Step(1.0 / 60);
            allocatedReceiving += allocations.load() - beforeReceiving;
        }
        const double packets = static_cast<double>(wire.PacketsSent() - packetsBefore);

        // The node state to one connection.
        const std::uint64_t joinBefore = wire.PacketsSent();
        const auto joinStart = Clock::now();
        for (int row = 0; row < kNodeRows; ++row) sender->Row(connections[0], row);
        server->Step(1.0 / 60);
        const double joinSeconds = std::chrono::duration<double>(Clock::now() - joinStart).count();

        state.counters["packets_per_connection_frame"] = packets / kFrames / kClients;
        state.counters["allocations_per_message"] = static_cast<double>(allocated) / messages;
        // The clients' frames: the in-memory wire's packets, and whatever receiving costs.
        state.counters["client_allocations_per_message"] =
            static_cast<double>(allocatedReceiving) / messages;
        state.counters["send_us_per_message"] = sendSeconds / messages * 1e6;
        state.counters["server_frame_ms"] = frameSeconds / kFrames * 1e3;
        state.counters["node_state_packets"] = static_cast<double>(wire.PacketsSent() - joinBefore);
        state.counters["node_state_ms"] = joinSeconds * 1e3;
        clients.clear();
    }
}
BENCHMARK(BM_ServerSendPath)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
