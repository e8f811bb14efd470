/*
 * Runs a server world and its client worlds in one process and moves them by hand, frame by frame.
 * The constructor has the server listening before it connects clients, because they ask it for its
 * port. Every wait ends in Step, so simulated time passes only when a test asks for it.
 */
#include "tests/cluster/TestCluster.hpp"

#include <chrono>
#include <thread>

#include "engine/assets/Assets.hpp"
#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "tests/cluster/TestCatalogue.hpp"

namespace engine::test {

ServerOptions ClusterOptions::DefaultServerOptions() {
    ServerOptions server;
    server.address = "127.0.0.1";
    server.port = 7777;
    server.buildVersion = "test-build";
    server.dataHash = "test-data";
    server.allowDevelopmentTokens = true;
    server.playerTemplate = "TestPlayer";
    return server;
}

// The options member is declared before the network, so it is already filled when the network is
// made from it.
TestCluster::TestCluster(ClusterOptions settings)
    : options(std::move(settings)), network(std::make_shared<MemoryNetwork>(options.network)) {
    if (!options.catalogue) options.catalogue = TestCatalogue();
    if (options.enet) options.server.port = 0;  // any free port
    server = MakeWorld(World::Role::Server, "server");
    std::unique_ptr<ServerTransport> transport;
    if (options.enet)
        transport = std::make_unique<EnetServerTransport>(
            static_cast<std::size_t>(options.server.maxConnections) + 1);
    else
        transport = std::make_unique<MemoryServerTransport>(network);
    ServerNet().Listen(std::move(transport), options.server);
    for (std::size_t i = 0; i < options.clients; ++i) AddClient();
    if (options.connectClients) ConnectAll();
}

TestCluster::~TestCluster() {
    // Clients go first, while the server world and the network still exist.
    clients.clear();
    server.reset();
}

std::unique_ptr<World> TestCluster::MakeWorld(World::Role role, const std::string& name) {
    WorldOptions worldOptions;
    worldOptions.name = name;
    worldOptions.logEcho = false;
    worldOptions.logCapture = true;
    auto world = std::make_unique<World>(role, worldOptions);
    // Only client worlds can have a catalogue of their own; without one they share the server's.
    const bool own = role == World::Role::Client && options.clientCatalogue;
    Assets::Of(*world).SetCatalogue(own ? options.clientCatalogue : options.catalogue);
    return world;
}

std::size_t TestCluster::AddClient() {
    clients.push_back(MakeWorld(World::Role::Client, "client" + std::to_string(clients.size())));
    return clients.size() - 1;
}

ClientOptions TestCluster::ClientOptionsFor(std::size_t index) const {
    ClientOptions client;
    client.address = "127.0.0.1";
    // Asked of the running server, because the port in the options is 0 over ENet.
    client.port = NetworkServer::Of(*server).Port();
    client.buildVersion = options.server.buildVersion;
    client.dataHash = options.server.dataHash;
    client.token = "dev:account" + std::to_string(index) + ":Player" + std::to_string(index);
    return client;
}

bool TestCluster::Connect(std::size_t index) {
    return Connect(index, ClientOptionsFor(index));
}

bool TestCluster::Connect(std::size_t index, ClientOptions clientOptions) {
    std::unique_ptr<ClientTransport> transport;
    if (options.enet)
        transport = std::make_unique<EnetClientTransport>();
    else if (options.clientTransport)
        transport = options.clientTransport(network);
    else
        transport = std::make_unique<MemoryClientTransport>(network);
    return ClientNet(index).Connect(std::move(transport), std::move(clientOptions));
}

bool TestCluster::ConnectAll() {
    // Clients already active are left alone, so this can be called again after adding or
    // disconnecting some. A failed Connect isn't reported here; it shows as false once the wait
    // runs out.
    for (std::size_t i = 0; i < clients.size(); ++i)
        if (!ClientNet(i).Active()) Connect(i);
    return AdvanceUntil([&] {
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (!ClientNet(i).IsConnected()) return false;
        return true;
    });
}

void TestCluster::Step() {
    // The wire gets the server's time from before this frame, so both worlds' steps see the same
    // network time.
    network->SetTime(server->GetClock().Time());
    server->Step(options.frame);
    for (auto& client : clients) client->Step(options.frame);
}

void TestCluster::Advance(double seconds) {
    // The small tolerance absorbs rounding from repeated subtraction: 0.1 seconds at 1/60 is six
    // frames, not a seventh for a tiny remainder. A real part of a frame still costs a whole one.
    for (double left = seconds; left > 1e-9; left -= options.frame) Step();
}

bool TestCluster::AdvanceUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double left = maxSeconds; left > 1e-9; left -= options.frame) {
        // Tested before stepping, so a condition that already holds costs no frame; the check
        // after the loop covers the last step.
        if (done()) return true;
        Step();
        // Real sockets need real time, which simulated frames would otherwise outrun.
        if (options.enet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace engine::test
