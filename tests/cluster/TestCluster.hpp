#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/ClientOptions.hpp"
#include "engine/net/ClientTransport.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/ServerOptions.hpp"

namespace engine::test {

struct ClusterOptions {
    std::size_t clients = 2;
    // Templates every world makes objects from; the cluster's test templates by default.
    std::shared_ptr<const AssetCatalogue> catalogue;
    // The client worlds' own, when they run what the server leaves out (the presentation).
    std::shared_ptr<const AssetCatalogue> clientCatalogue;
    // Version "test-build", data hash "test-data", development tokens on; the player object
    // "TestPlayer".
    ServerOptions server = DefaultServerOptions();
    MemoryNetwork::Options network;
    // Real ENet sockets on loopback instead of the in-memory wire.
    bool enet = false;
    bool connectClients = true;
    // Makes the in-memory wire of a client (a plain one when empty), to watch what it receives.
    std::function<std::unique_ptr<ClientTransport>(std::shared_ptr<MemoryNetwork>)> clientTransport;
    double frame = 1.0 / 60;

    static ServerOptions DefaultServerOptions();
};

// One server world and N client worlds joined by the in-memory transport (or ENet on
// loopback), stepped together on one simulated clock. Client i signs in with the development
// token "dev:account<i>:Player<i>" unless told otherwise.
class TestCluster {
public:
    explicit TestCluster(ClusterOptions options = {});
    ~TestCluster();

    World& Server() { return *server; }
    NetworkServer& ServerNet() { return NetworkServer::Of(*server); }
    World& Client(std::size_t index) { return *clients.at(index); }
    NetworkClient& ClientNet(std::size_t index) { return NetworkClient::Of(Client(index)); }
    std::shared_ptr<MemoryNetwork> SharedNetwork() { return network; }

    // A new client world, not connected yet; its index.
    std::size_t AddClient();
    ClientOptions ClientOptionsFor(std::size_t index) const;
    bool Connect(std::size_t index);
    bool Connect(std::size_t index, ClientOptions clientOptions);

    // Steps every world one frame.
    void Step();
    // Steps frames until `seconds` of simulated time have passed.
    void Advance(double seconds);
    // Steps until `done` holds (true) or `maxSeconds` passed (false). Over ENet it also gives
    // the sockets a moment between frames.
    bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds = 5);
    // Connects every client and waits until all of them are bound.
    bool ConnectAll();

    // The connection id the server gave client `index`.
    ConnectionId ConnectionOf(std::size_t index) { return ClientNet(index).Connection(); }
    // A component of the object with `netId` on the server or on client `index`.
    template <class T>
    T* OnServer(std::uint32_t netId) {
        NetworkIdentity* identity = ServerNet().Find(netId);
        return identity ? identity->GetGameObject().GetComponent<T>() : nullptr;
    }
    template <class T>
    T* OnClient(std::size_t index, std::uint32_t netId) {
        NetworkIdentity* identity = ClientNet(index).Find(netId);
        return identity ? identity->GetGameObject().GetComponent<T>() : nullptr;
    }
    // The player object of client `index` on the server.
    GameObject* ServerPlayer(std::size_t index) {
        return ServerNet().PlayerObject(ConnectionOf(index));
    }

private:
    std::unique_ptr<World> MakeWorld(World::Role role, const std::string& name);

    ClusterOptions options;
    std::shared_ptr<MemoryNetwork> network;
    std::unique_ptr<World> server;
    std::vector<std::unique_ptr<World>> clients;
};

// The network id of a spawned object.
inline std::uint32_t NetIdOf(GameObject* object) {
    return object->GetComponent<NetworkIdentity>()->NetId();
}

}  // namespace engine::test
