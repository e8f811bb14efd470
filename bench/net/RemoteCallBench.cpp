// Remote calls per second through the whole layer over ENet on loopback (one server, 50
// clients, small commands), against raw ENet packets of the same size in the same run.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <vector>

#include <memory>
#include <thread>

#include "bench/net/BenchWorld.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"
#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/EnetLibrary.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/NetComponents.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The player object's one call: a small command that counts its arrivals.
class Counter : public NetworkBehaviour {
public:
    // The name is bound to the same method that Ping hands to SendCommand. The budget figures are
    // huge so that the call limit does not become what is measured.
    Counter() { RegisterCommand("CmdPing", &Counter::CmdPing, CallBudget::Calls(1e9, 1e9)); }
    void CmdPing(std::int32_t, const std::string&) { ++received; }
    bool Ping(std::int32_t value) { return SendCommand(&Counter::CmdPing, value, std::string()); }
    std::size_t received = 0;
};

constexpr std::size_t kClients = 50;
constexpr int kCallsPerFrame = 20;  // per client
constexpr double kSeconds = 2;

// The bytes of one small command (type, net id, call id, int32, empty text): the size the
// raw baseline sends.
constexpr std::size_t kCommandSize = 1 + 4 + 4 + 4 + 2;

// Steps the server and all clients in turn from this one thread, so the rate carries the cost of
// both ends. A frame issues 50 x 20 = 1,000 calls; 400 frames in 2 seconds would give at most
// 200,000 calls per second.
double LayerCallsPerSecond() {
    auto catalogue = bench::PlayerCatalogue<Counter>("Counter");
    auto server = bench::MakeWorld(World::Role::Server, catalogue);
    ServerOptions serverOptions;
    serverOptions.address = "127.0.0.1";
    // Port 0 lets the system pick a free port, so clients can read net.Port() only after Listen.
    serverOptions.port = 0;
    serverOptions.allowDevelopmentTokens = true;
    serverOptions.playerTemplate = "BenchPlayer";
    NetworkServer& net = NetworkServer::Of(*server);
    net.Listen(std::make_unique<EnetServerTransport>(), serverOptions);
    std::vector<std::unique_ptr<World>> clients;
    for (std::size_t c = 0; c < kClients; ++c) {
        clients.push_back(bench::MakeWorld(World::Role::Client, catalogue));
        ClientOptions clientOptions;
        clientOptions.port = net.Port();
        // The index keeps the tokens distinct, one per client.
        clientOptions.token = "dev:bench" + std::to_string(c) + ":Bench";
        NetworkClient::Of(*clients.back())
            .Connect(std::make_unique<EnetClientTransport>(), clientOptions);
    }
    auto step = [&] {
        server->Step(1.0 / 60);
        for (auto& client : clients) client->Step(1.0 / 60);
    };
    // Every client bound and holding its own player object.
    std::vector<Counter*> senders(kClients, nullptr);
    // The deadline bounds the wait, so a client that never gets its player cannot hang the run.
    for (auto deadline = Clock::now() + std::chrono::seconds(10); Clock::now() < deadline;) {
        step();
        std::size_t ready = 0;
        for (std::size_t c = 0; c < kClients; ++c) {
            // A sender must be the counter its own client owns; others found in that world are
            // passed over.
            for (Counter* counter : clients[c]->FindObjectsOfType<Counter>())
                if (counter->IsOwned()) senders[c] = counter;
            ready += senders[c] != nullptr;
        }
        if (ready == kClients) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One missing sender gives up the whole measurement with 0, which also makes the reported
    // ratio 0.
    for (Counter* sender : senders)
        if (!sender) return 0;
    // These are the server's copies, where arrivals are counted. No Ping runs before the clock
    // starts, so their counts need no reset.
    const auto receivers = server->FindObjectsOfType<Counter>();
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
        for (Counter* sender : senders)
            for (int k = 0; k < kCallsPerFrame; ++k) sender->Ping(k);
        step();
    }
    // The last frame can run past kSeconds, so the division uses the time really taken. Calls
    // still under way at this point are not counted.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t received = 0;
    for (Counter* receiver : receivers) received += receiver->received;
    // Leaves the pointers in senders dangling; receivers point into the server world, which is
    // still alive.
    clients.clear();
    return received / seconds;
}

// Repeats the layer's load with bare packets: same client count, sends per frame and duration,
// counted on arrival without being decoded.
double RawPacketsPerSecond(std::size_t size) {
    EnsureEnetInitialised();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, kClients + 8, 2, 0, 0);
    ENetAddress bound{};
    // The address given to enet_host_create still says port 0, so the real port has to be read
    // from the socket.
    enet_socket_get_address(server->socket, &bound);
    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> peers;
    for (std::size_t c = 0; c < kClients; ++c) {
        // A null address creates a host that accepts no incoming connections, with room for its
        // single peer.
        hosts.push_back(enet_host_create(nullptr, 1, 2, 0, 0));
        peers.push_back(enet_host_connect(hosts.back(), &bound, 2, 0));
    }
    ENetEvent event;
    std::size_t connected = 0, received = 0;
    auto serviceAll = [&] {
        // A timeout of 0 returns at once, so each loop drains the waiting events and stops without
        // blocking.
        for (ENetHost* host : hosts)
            while (enet_host_service(host, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
        while (enet_host_service(server, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                ++received;
                // A received packet belongs to the caller, and would leak if it were not destroyed
                // here.
                enet_packet_destroy(event.packet);
            }
    };
    for (auto deadline = Clock::now() + std::chrono::seconds(5);
         connected < kClients && Clock::now() < deadline;)
        serviceAll();
    received = 0;
    const std::vector<std::uint8_t> payload(size, 7);
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
        for (ENetPeer* peer : peers)
            for (int k = 0; k < kCallsPerFrame; ++k)
                enet_peer_send(
                    peer, 0,
                    enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        // Sending only queues a packet; the flush puts it on the wire before the server is
        // serviced below.
        for (ENetHost* host : hosts) enet_host_flush(host);
        serviceAll();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t c = 0; c < kClients; ++c) {
        // Notifies the other side at once and resets the peer without a later event, so its host
        // can be destroyed directly afterwards.
        enet_peer_disconnect_now(peers[c], 0);
        enet_host_destroy(hosts[c]);
    }
    enet_host_destroy(server);
    return received / seconds;
}

void BM_RemoteCallsOverEnet(benchmark::State& state) {
    for (auto _ : state) {
        const double layer = LayerCallsPerSecond();
        const double rawRate = RawPacketsPerSecond(kCommandSize);
        state.counters["calls_per_second"] = layer;
        state.counters["raw_packets_per_second"] = rawRate;
        // With 300,000 calls against 600,000 packets per second this reads 0.5; a zero baseline
        // gives 0 instead of a division by zero.
        state.counters["ratio_to_raw_enet"] = rawRate > 0 ? layer / rawRate : 0;
    }
}
// Both functions time themselves over a fixed span, so one iteration is enough.
BENCHMARK(BM_RemoteCallsOverEnet)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
