#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/net/BoundAccount.hpp"
#include "engine/net/Channel.hpp"
#include "engine/net/ConnectionBudgets.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/ConnectionSlot.hpp"
#include "engine/net/DevSessionVerifier.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/ServerOptions.hpp"
#include "engine/net/ServerTransport.hpp"
#include "engine/net/SpawnOptions.hpp"

namespace engine {

class GameObject;
class NetworkIdentity;
struct RemoteCall;
class World;

// The server end of the networking layer in one world: connections, the handshake that binds
// each to an account, spawned objects and their ids, and the remote calls. Incoming messages
// are handled at the start of the frame; outgoing ones are sent at its end, one packet per
// connection and channel. A connection whose sign-in was verified waits to be bound until a
// frame has time for it (`ServerOptions::joinBudget`), and one that lets more than
// `ServerOptions::maxUnsentBytes` of reliable data pile up is closed.
class NetworkServer : public WorldSystem {
public:
    explicit NetworkServer(World& world);
    ~NetworkServer() override;
    static NetworkServer& Of(World& world);

    bool Listen(std::unique_ptr<ServerTransport> transport, ServerOptions options);
    void Stop();
    bool Active() const { return transport != nullptr; }
    std::uint16_t Port() const { return transport ? transport->Port() : 0; }

    // Handlers. onConnect, onAddPlayer and onDisconnect are told once a connection is bound,
    // right after, and when it closes; the default work (making and destroying the player
    // object) runs when the handler calls it, or else after the handler. onError replaces the
    // default (a log line), which it may call.
    std::function<void(ConnectionId)> onConnect;
    std::function<void(ConnectionId)> onAddPlayer;
    std::function<void(ConnectionId)> onDisconnect;
    std::function<void(ConnectionId, const std::string&)> onError;
    GameObject* AddPlayerForConnection(ConnectionId connection);
    void DestroyPlayerForConnection(ConnectionId connection);
    void DefaultOnError(ConnectionId connection, const std::string& error);

    // Bound connections, in the order they were bound; the list changes as connections are
    // bound or closed, so a caller that does either keeps a copy.
    const std::vector<ConnectionId>& Connections() const { return bindOrder; }
    bool IsConnected(ConnectionId connection) const;
    // The account the connection's verified sign-in named; null for an unknown connection.
    const BoundAccount* AccountOf(ConnectionId connection) const;
    GameObject* PlayerObject(ConnectionId connection) const;
    // Connections that have a player object.
    int PlayerCount() const;
    void Disconnect(ConnectionId connection);

    // Gives the object its network id and, unless hidden, shows it to every client. The object
    // needs a NetworkIdentity with an asset key (or a scene id) to be shown.
    std::uint32_t Spawn(GameObject& object, SpawnOptions spawn = {});
    // Makes a copy of the template and spawns it; null for an unknown key.
    GameObject* Spawn(std::string_view assetKey, const Vec3& position, const Quat& rotation,
                      SpawnOptions spawn = {});
    // Destroys the object at the end of the frame; clients drop their copies.
    void Destroy(GameObject& object);
    void GiveOwnership(NetworkIdentity& identity, ConnectionId connection);
    void RemoveOwnership(NetworkIdentity& identity);
    NetworkIdentity* Find(std::uint32_t netId) const;
    // The spawned objects the connection owns, in network id order.
    std::vector<NetworkIdentity*> OwnedBy(ConnectionId connection) const;

    // Used by the layer's own components.
    void SpawnSceneObject(NetworkIdentity& identity);
    void Unspawn(NetworkIdentity& identity);
    void SendCall(ConnectionId connection, std::uint32_t netId, const RemoteCall& call,
                  const NetWriter& arguments);
    // The same call to every bound connection, encoded once.
    void SendCallToAll(std::uint32_t netId, const RemoteCall& call, const NetWriter& arguments);
    // The same call to each of the given connections, encoded once.
    void SendCallToMany(std::span<const ConnectionId> connections, std::uint32_t netId,
                        const RemoteCall& call, const NetWriter& arguments);
    // The same, to connections found through SlotOf; those closed since are skipped.
    void SendCallToMany(std::span<const ConnectionSlot> connections, std::uint32_t netId,
                        const RemoteCall& call, const NetWriter& arguments);
    // The connection's place in the table of open connections; an empty slot (id
    // kNoConnection) for an unknown connection.
    ConnectionSlot SlotOf(ConnectionId connection) const;

    void BeforeFrame(World& world) override;
    void AfterFrame(World& world) override;

private:
    struct Connection {
        ConnectionId id = kNoConnection;
        std::uint32_t peer = 0;
        std::uint32_t index = 0;  // in `table`
        bool bound = false;
        // The handshake passed: waiting to be bound, or bound. Connections without one are the
        // ones timed out, capped per address and closed first when slots run short.
        bool verified = false;
        bool closing = false;
        double openedAt = 0;
        std::string address;
        BoundAccount account;
        double strikes = 0;  // malformed messages and calls beyond their budget, decaying
        double struckAt = 0;
        ConnectionBudgets budgets;
        bool holding = false;  // in `holding`
        Ref<GameObject> playerObject;
        std::vector<NetworkIdentity*> owned;  // spawned objects it owns
    };

    Connection* FindConnection(ConnectionId connection);
    const Connection* FindConnection(ConnectionId connection) const;
    void Queue(Connection& connection, Channel channel, std::span<const std::uint8_t> bytes);
    // The message to every bound connection.
    void QueueToAll(Channel channel, std::span<const std::uint8_t> bytes);
    // The message to the peers gathered in `targetPeers`.
    void QueueToTargets(Channel channel, std::span<const std::uint8_t> bytes);
    // The scratch message, cleared and headed by its type.
    NetWriter& StartMessage(MessageType type);
    void HandleEvent(TransportEvent& event);
    void HandleHello(Connection& connection, std::span<const std::uint8_t> bytes);
    // Binds waiting connections, at least one a frame, while the frame's join budget lasts.
    void AdmitWaiting();
    void Bind(Connection& connection);
    void CloseOverflowing();
    void Refuse(Connection& connection, const std::string& reason);
    // A new peer takes a slot unless its address holds too many handshakes; when the slots
    // are all taken, the oldest connection without a verified sign-in makes room.
    bool AdmitPeer(std::uint32_t peer, const std::string& address);
    bool SlotsShort() const;
    void CloseLateHandshakes();
    // `budgeted`: a held query whose time has come, past its budget already.
    void HandleMessage(Connection& connection, std::span<const std::uint8_t> bytes,
                       bool budgeted = false);
    void RunHeldQueries();
    void Malformed(Connection& connection, const std::string& what);
    std::optional<BoundAccount> Verify(std::string_view token);
    void SendSpawn(Connection& connection, const NetworkIdentity& identity);
    void SendOwner(ConnectionId connection, std::uint32_t netId, bool owned);
    // Closes a connection: sends what is queued (unless `drop`), then tells the handlers when it
    // was bound.
    void Close(ConnectionId connection, bool closeTransport, bool drop = false);

    World& world;
    std::unique_ptr<ServerTransport> transport;
    ServerOptions options;
    DevSessionVerifier devVerifier;
    std::map<ConnectionId, Connection> connections;  // walked in the order they opened
    // Looked up per message and recipient.
    std::unordered_map<ConnectionId, Connection*> byId;
    std::unordered_map<std::uint32_t, ConnectionId> peers;
    std::vector<Connection*> table;  // open connections by index; null where one closed
    std::vector<std::uint32_t> freeIndices;
    std::vector<std::uint32_t> targetPeers;  // kept across sends
    std::vector<std::uint32_t> grownPeers;   // kept across frames
    std::vector<ConnectionId> bindOrder;
    std::deque<ConnectionId> waiting;  // verified, in the order their handshakes arrived
    std::map<std::uint32_t, NetworkIdentity*> spawned;  // entries leave when their object goes
    std::map<std::uint32_t, NetworkIdentity*> sceneObjects;
    ConnectionId nextConnection = 1;
    std::uint32_t nextNetId = 2;  // 0 and 1 are the game's sentinels
    TransportEvents events;
    NetWriter message;  // every outgoing message is encoded here, once
    std::vector<std::pair<ConnectionId, std::vector<std::uint8_t>>> heldDue;  // kept across frames
    std::vector<ConnectionId> holding;  // connections with held queries, in id order
    std::size_t verifiedCount = 0;      // connections past the handshake
};

}  // namespace engine
