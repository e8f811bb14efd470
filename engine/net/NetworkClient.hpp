#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/net/ClientOptions.hpp"
#include "engine/net/ClientTransport.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetWriter.hpp"

namespace engine {

class NetworkIdentity;
class NetReader;
struct RemoteCall;
class World;

// The client end of the networking layer in one world: one connection to one server, the
// objects the server showed, and the remote calls. The world's client is active from Connect
// until the connection closes.
class NetworkClient : public WorldSystem {
public:
    explicit NetworkClient(World& world);
    ~NetworkClient() override;
    static NetworkClient& Of(World& world);

    // Opens the connection, once: false while a connection is open or opening.
    bool Connect(std::unique_ptr<ClientTransport> transport, ClientOptions options);
    void Disconnect();
    bool Active() const { return transport != nullptr; }
    // The server accepted the handshake.
    bool IsConnected() const { return connected; }
    // The server's number for this connection (0 before the handshake).
    ConnectionId Connection() const { return connectionId; }

    // onConnect: the server accepted the handshake; onDisconnect: the connection closed (also
    // after a refusal or a failure to connect). onError replaces the default (a log line),
    // which it may call.
    std::function<void()> onConnect;
    std::function<void()> onDisconnect;
    std::function<void(const std::string&)> onError;
    void DefaultOnError(const std::string& error);

    // An object the server showed, or a matched scene object.
    NetworkIdentity* Find(std::uint32_t netId) const;
    // The transport in use (tests send raw bytes through it).
    ClientTransport* Transport() const { return transport.get(); }

    // Used by the layer's own components.
    void AddSceneObject(NetworkIdentity& identity);
    void Forget(NetworkIdentity& identity);
    void SendCall(MessageType type, std::uint32_t netId, const RemoteCall& call,
                  const NetWriter& arguments);

    void BeforeFrame(World& world) override;
    void AfterFrame(World& world) override;

private:
    // A scene object the server spawned before this world's copy woke.
    struct PendingScene {
        std::uint32_t sceneId = 0;
        bool owned = false;
        Vec3 position{0};
        Quat rotation = Identity();
        std::vector<std::vector<std::uint8_t>> calls;  // arrived meanwhile, in order
    };

    void HandleEvent(TransportEvent& event);
    void HandleMessage(std::span<const std::uint8_t> bytes);
    bool HandleSpawn(NetReader& reader);
    void Bind(NetworkIdentity& identity, std::uint32_t netId, bool owned);
    void Malformed(const std::string& what);
    void Closed();

    World& world;
    std::unique_ptr<ClientTransport> transport;
    ClientOptions options;
    bool connected = false;
    bool closing = false;
    ConnectionId connectionId = kNoConnection;
    int malformed = 0;
    NetWriter message;                                  // every outgoing message is encoded here
    std::map<std::uint32_t, NetworkIdentity*> spawned;  // entries leave when their object goes
    std::map<std::uint32_t, NetworkIdentity*> sceneObjects;
    std::map<std::uint32_t, PendingScene> pendingScene;  // by net id
    TransportEvents events;
};

}  // namespace engine
