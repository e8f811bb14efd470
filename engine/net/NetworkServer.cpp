/*
 * Runs a world's server end: it accepts connections, checks their handshakes, shows them the
 * spawned objects and runs the commands they send. A connection moves from open to verified in
 * HandleHello and then to bound in AdmitWaiting; calls are taken from and sent to bound
 * connections only. BeforeFrame polls events, runs held calls, closes late handshakes and admits
 * those waiting, and AfterFrame flushes and closes peers with too much unsent data. Outgoing
 * messages share one buffer, so each is queued before the next is started. Handlers may close
 * connections or stop the server, so ids are looked up again after they run.
 */
#include "engine/net/NetworkServer.hpp"

#include <algorithm>
#include <chrono>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/CallDispatch.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/RemoteCall.hpp"

namespace engine {

namespace {
// Two components of one object that declare calls with the same wire key would shadow each
// other; say so when the object is spawned.
void CheckCallKeys(World& world, GameObject& object) {
    // The first call seen under a key keeps the entry, so the log can name both the call that is
    // hidden and the one that hides it.
    std::map<std::uint32_t, const RemoteCall*> seen;
    for (NetworkBehaviour* behaviour : object.GetComponents<NetworkBehaviour>())
        for (const RemoteCall& call : behaviour->KeyedCalls())
            if (!seen.emplace(call.id, &call).second)
                world.GetLog().Error("object '" + object.Name() + "' has two remote calls keyed " +
                                     std::to_string(call.id) + " ('" + call.name + "', '" +
                                     seen[call.id]->name + "'); only the first is reached");
}
}  // namespace

NetworkServer::NetworkServer(World& world) : world(world) {
    world.AddSystem(*this);
}

NetworkServer::~NetworkServer() {
    // The world's objects are gone by now: game handlers must not run.
    onConnect = onAddPlayer = onDisconnect = nullptr;
    onError = nullptr;
    Stop();
    world.RemoveSystem(*this);
}

NetworkServer& NetworkServer::Of(World& world) {
    return world.Statics<NetworkServer>(world);
}

// The listener is taken over only once it listens, so a failed attempt leaves the server stopped
// and Listen can be tried again.
bool NetworkServer::Listen(std::unique_ptr<ServerTransport> listener, ServerOptions settings) {
    if (transport) {
        world.GetLog().Warning("server already listening");
        return false;
    }
    std::string error;
    if (!listener->Listen(settings.address, settings.port, error)) {
        world.GetLog().Error("server cannot listen on " + settings.address + ":" +
                             std::to_string(settings.port) + ": " + error);
        return false;
    }
    transport = std::move(listener);
    options = std::move(settings);
    world.SetServerActive(true);
    world.GetLog().Info("server listening on port " + std::to_string(transport->Port()));
    return true;
}

void NetworkServer::Stop() {
    if (!transport) return;
    // The ids are copied first because Close erases from connections, which would break a walk
    // over it.
    std::vector<ConnectionId> open;
    for (const auto& [id, connection] : connections) open.push_back(id);
    for (ConnectionId id : open) Close(id, true);
    // The transport outlives the closes so that each peer is disconnected through it and the last
    // messages are flushed before it stops.
    transport->Flush();
    transport->Stop();
    transport.reset();
    world.SetServerActive(false);
}

// Connections ----------------------------------------------------------------------------------

NetworkServer::Connection* NetworkServer::FindConnection(ConnectionId connection) {
    auto found = byId.find(connection);
    return found == byId.end() ? nullptr : found->second;
}

const NetworkServer::Connection* NetworkServer::FindConnection(ConnectionId connection) const {
    auto found = byId.find(connection);
    return found == byId.end() ? nullptr : found->second;
}

// A connection still in its handshake does not count. One that is closing does until Close erases
// it, so onDisconnect can still ask for its account and player.
bool NetworkServer::IsConnected(ConnectionId connection) const {
    const Connection* found = FindConnection(connection);
    return found && found->bound;
}

const BoundAccount* NetworkServer::AccountOf(ConnectionId connection) const {
    const Connection* found = FindConnection(connection);
    return found && found->bound ? &found->account : nullptr;
}

GameObject* NetworkServer::PlayerObject(ConnectionId connection) const {
    const Connection* found = FindConnection(connection);
    return found ? found->playerObject.Get() : nullptr;
}

int NetworkServer::PlayerCount() const {
    int count = 0;
    // Bound connections without a player, or whose player is being destroyed, are left out, so
    // this can be lower than the number of connections.
    for (ConnectionId id : bindOrder) {
        GameObject* player = PlayerObject(id);
        if (player && !player->IsDestroying()) ++count;
    }
    return count;
}

GameObject* NetworkServer::AddPlayerForConnection(ConnectionId id) {
    Connection* connection = FindConnection(id);
    if (!connection || !connection->bound) return nullptr;
    // Asking again returns the player that exists. An onAddPlayer handler can therefore create the
    // player itself, and the call at the end of Bind changes nothing.
    if (GameObject* existing = connection->playerObject.Get()) return existing;
    // Without a player template connections are served but get no player.
    if (options.playerTemplate.empty()) return nullptr;
    GameObject* player = Spawn(options.playerTemplate, Vec3(0), Identity(), {.owner = id});
    connection->playerObject = player;
    return player;
}

void NetworkServer::DestroyPlayerForConnection(ConnectionId id) {
    if (GameObject* player = PlayerObject(id)) world.Destroy(player);
}

void NetworkServer::DefaultOnError(ConnectionId connection, const std::string& error) {
    world.GetLog().Error("network error on connection " + std::to_string(connection) + ": " +
                         error);
}

void NetworkServer::Disconnect(ConnectionId connection) {
    if (FindConnection(connection)) Close(connection, true);
}

// Takes a connection out of every list that knows it. closeTransport is false when the transport
// itself reported the end, and drop chooses Drop over Disconnect. The Connection is destroyed
// here, so callers must not use a reference to it afterwards.
void NetworkServer::Close(ConnectionId id, bool closeTransport, bool drop) {
    Connection* connection = FindConnection(id);
    if (!connection || connection->closing) return;
    // onDisconnect and the destruction of the player may ask to close the same connection again;
    // the flag makes that a no-op and also stops further messages to it.
    connection->closing = true;
    if (closeTransport && transport) {
        if (drop)
            transport->Drop(connection->peer);
        else
            transport->Disconnect(connection->peer);
    }
    // Events of this peer that are still in the polled batch find no entry from here on and are
    // ignored.
    peers.erase(connection->peer);
    if (connection->bound) {
        // The handler runs while the connection, its account and its player can still be looked
        // up.
        if (onDisconnect) onDisconnect(id);
        DestroyPlayerForConnection(id);
        std::erase(bindOrder, id);
    }
    // The body of a leaving player stays, without an owner.
    for (NetworkIdentity* identity : connection->owned) identity->owner = kNoConnection;
    // RunHeldQueries uses the ids in holding without a null check, so a closed connection must not
    // stay listed there.
    if (connection->holding) std::erase(holding, id);
    // verifiedCount equals the number of verified entries in connections; CloseLateHandshakes
    // relies on that to skip its walk.
    if (connection->verified) --verifiedCount;
    // The table keeps its length and the index goes to the next connection. A ConnectionSlot saved
    // earlier is caught by its id, which will differ.
    table[connection->index] = nullptr;
    freeIndices.push_back(connection->index);
    byId.erase(id);
    // Comes last, since connection points into this container.
    connections.erase(id);
}

void NetworkServer::Queue(Connection& connection, Channel channel,
                          std::span<const std::uint8_t> bytes) {
    // The transport keeps the frame's messages to the peer until the flush at the frame's end.
    if (transport && !connection.closing) transport->Send(connection.peer, channel, bytes);
}

void NetworkServer::QueueToAll(Channel channel, std::span<const std::uint8_t> bytes) {
    // targetPeers is a shared scratch list: it is filled here and read at once by QueueToTargets.
    // Unbound connections are skipped because they have not been sent a welcome, and a client
    // treats anything earlier as malformed.
    targetPeers.clear();
    for (const Connection* connection : table)
        if (connection && connection->bound && !connection->closing)
            targetPeers.push_back(connection->peer);
    QueueToTargets(channel, bytes);
}

void NetworkServer::QueueToTargets(Channel channel, std::span<const std::uint8_t> bytes) {
    // The transport keeps the frame's messages to each peer until the flush at the frame's end.
    if (transport) transport->SendToMany(targetPeers, channel, bytes);
}

// The slot pairs the id with the table index, so SendCallToMany can reach the connection without a
// map lookup. An unknown id gives a default slot.
ConnectionSlot NetworkServer::SlotOf(ConnectionId id) const {
    const Connection* connection = FindConnection(id);
    return connection ? ConnectionSlot{id, connection->index} : ConnectionSlot{};
}

// Returns the shared buffer, emptied and with the type written. Its bytes hold only until the next
// StartMessage or EncodeCall, so they must be queued before any code that may send something else.
NetWriter& NetworkServer::StartMessage(MessageType type) {
    message.Clear();
    message.WriteByte(static_cast<std::uint8_t>(type));
    return message;
}

// Frames ---------------------------------------------------------------------------------------

void NetworkServer::BeforeFrame(World&) {
    if (!transport) return;
    events.clear();
    transport->Poll(events);
    for (TransportEvent& event : events) {
        if (!transport) break;  // a handler stopped the server
        HandleEvent(event);
    }
    // Each stage can run game handlers that stop the server, so the transport is tested before
    // each one. Held calls run before new connections are admitted.
    if (transport) RunHeldQueries();
    if (transport) CloseLateHandshakes();
    if (transport) AdmitWaiting();
}

void NetworkServer::CloseLateHandshakes() {
    // When every connection is verified there is nothing to time out, which spares the walk in the
    // usual frame.
    if (verifiedCount == connections.size()) return;
    // Unfinished handshakes get less time once slots run short.
    const double timeout = SlotsShort() ? options.shortHandshakeTimeout : options.handshakeTimeout;
    std::vector<ConnectionId> late;
    for (const auto& [id, connection] : connections)
        if (!connection.verified && world.GetClock().Time() - connection.openedAt > timeout)
            late.push_back(id);
    for (ConnectionId id : late) {
        world.GetLog().Warning("connection " + std::to_string(id) +
                               " closed: no handshake in time");
        Close(id, true);
    }
}

bool NetworkServer::SlotsShort() const {
    // True above three quarters of the limit, in whole numbers: with 100 slots, 75 gives 300 >
    // 300, which is false, and 76 gives 304 > 300, which is true.
    return connections.size() * 4 > static_cast<std::size_t>(options.maxConnections) * 3;
}

// Decides whether a new peer gets a slot. One walk over the unverified connections counts those
// from the same address and finds the oldest, which gives up its slot if the server is full.
// Verified connections are never pushed out.
bool NetworkServer::AdmitPeer(std::uint32_t peer, const std::string& address) {
    int handshakes = 0;
    const Connection* oldest = nullptr;
    for (const auto& [id, connection] : connections) {
        if (connection.verified) continue;
        // Peers without a known address are not counted against each other.
        if (!address.empty() && connection.address == address) ++handshakes;
        if (!oldest || connection.openedAt < oldest->openedAt) oldest = &connection;
    }
    // The newcomer is not in the count yet: with a limit of 4, four open handshakes from an
    // address make the fifth be refused.
    if (handshakes >= options.maxHandshakesPerAddress) {
        world.GetLog().Warning("connection from " + Log::PeerText(address) +
                               " refused: too many handshakes from that address");
        transport->Disconnect(peer);
        return false;
    }
    if (connections.size() < static_cast<std::size_t>(options.maxConnections)) return true;
    // No oldest means that every slot belongs to a verified connection.
    if (!oldest) {
        world.GetLog().Warning("connection from " + Log::PeerText(address) +
                               " refused: every slot is taken");
        transport->Disconnect(peer);
        return false;
    }
    world.GetLog().Warning("connection " + std::to_string(oldest->id) +
                           " closed: slots ran short before its handshake");
    // The log line comes first because Close destroys the connection that oldest points to.
    Close(oldest->id, true);
    return true;
}

void NetworkServer::AfterFrame(World&) {
    if (!transport) return;
    // Flushing first means the check below sees this frame's data as well.
    transport->Flush();
    CloseOverflowing();
}

void NetworkServer::CloseOverflowing() {
    // Only a peer given data to acknowledge since the last look can have passed the bound.
    grownPeers.clear();
    transport->TakeGrown(grownPeers);
    // Collected first and closed afterwards, so that closing, which can run handlers and change
    // peers, does not happen during the lookups.
    std::vector<ConnectionId> overflowing;
    for (std::uint32_t peer : grownPeers)
        if (auto found = peers.find(peer);
            found != peers.end() && transport->Unsent(peer) > options.maxUnsentBytes)
            overflowing.push_back(found->second);
    for (ConnectionId id : overflowing) {
        world.GetLog().Warning("connection " + std::to_string(id) + " closed: more than " +
                               std::to_string(options.maxUnsentBytes) +
                               " bytes sent to it are not taken");
        Close(id, true, true);
    }
}

void NetworkServer::HandleEvent(TransportEvent& event) {
    switch (event.type) {
        case TransportEvent::Type::Connected: {
            if (!AdmitPeer(event.peer, event.address)) return;
            // Ids come from a rising counter, while table indices are reused. That difference lets
            // a saved slot be recognised as out of date.
            const ConnectionId id = nextConnection++;
            Connection& connection = connections[id];
            byId[id] = &connection;
            // Freed indices are used before the table grows. If connections hold 0, 1 and 2 and
            // the one at 1 closes, the next takes 1 and the table stays at three entries.
            if (freeIndices.empty()) {
                connection.index = static_cast<std::uint32_t>(table.size());
                table.push_back(&connection);
            } else {
                connection.index = freeIndices.back();
                freeIndices.pop_back();
                table[connection.index] = &connection;
            }
            connection.id = id;
            connection.peer = event.peer;
            connection.address = event.address;
            connection.openedAt = world.GetClock().Time();
            peers[event.peer] = id;
            return;
        }
        case TransportEvent::Type::Disconnected: {
            auto found = peers.find(event.peer);
            // The transport has already ended this peer, so it is not asked to disconnect it.
            // After a close from this side the peer is no longer listed and the event does
            // nothing.
            if (found != peers.end()) Close(found->second, false);
            return;
        }
        case TransportEvent::Type::Error: {
            auto found = peers.find(event.peer);
            // An error that belongs to no known connection is reported under kNoConnection.
            const ConnectionId id = found == peers.end() ? kNoConnection : found->second;
            if (onError)
                onError(id, event.error);
            else
                DefaultOnError(id, event.error);
            return;
        }
        case TransportEvent::Type::Data: {
            auto found = peers.find(event.peer);
            if (found == peers.end()) return;
            Connection* connection = FindConnection(found->second);
            if (!connection) return;
            if (connection->bound)
                HandleMessage(*connection, event.data);
            else if (!connection->verified)
                HandleHello(*connection, event.data);
            // A verified connection says nothing more until it is bound; the rest is dropped.
            return;
        }
    }
}

// Handshake ------------------------------------------------------------------------------------

std::optional<BoundAccount> NetworkServer::Verify(std::string_view token) {
    // Development tokens are tried first when allowed, and a token that fails there still goes to
    // the configured verifier. With neither in place no token passes.
    if (options.allowDevelopmentTokens)
        if (auto account = devVerifier.Verify(token)) return account;
    if (options.verifier) return options.verifier->Verify(token);
    return std::nullopt;
}

// Checks the form of the message first, then build version, data hash and token, so the first
// mismatch is the one reported. A malformed handshake is closed without a reason; the other
// failures send one through Refuse.
void NetworkServer::HandleHello(Connection& connection, std::span<const std::uint8_t> bytes) {
    NetReader reader(bytes);
    const auto type = static_cast<MessageType>(reader.ReadByte());
    const NetText version = reader.ReadText();
    const NetText dataHash = reader.ReadText();
    const NetText token = reader.ReadText();
    if (type != MessageType::Hello || reader.Failed() || !reader.AtEnd()) {
        // Nothing but a handshake reaches the server before binding.
        world.GetLog().Warning("connection " + std::to_string(connection.id) +
                               " closed: no valid handshake");
        Close(connection.id, true);
        return;
    }
    // A null text is compared as an empty one.
    if (version.value_or("") != options.buildVersion) {
        Refuse(connection, "Connection refused: build version " +
                               Log::PeerText(version.value_or("")) +
                               " does not match the server's " + options.buildVersion + ".");
        return;
    }
    if (dataHash.value_or("") != options.dataHash) {
        Refuse(connection,
               "Connection refused: the game data tables differ from the server's (data hash "
               "mismatch). Update the game.");
        return;
    }
    std::optional<BoundAccount> account = Verify(token.value_or(""));
    if (!account) {
        Refuse(connection, "Connection refused: the sign-in could not be verified.");
        return;
    }
    // Verified is not yet bound: from here the handshake timeout no longer applies, and what the
    // client sends is dropped until AdmitWaiting binds it.
    connection.verified = true;
    ++verifiedCount;
    connection.account = std::move(*account);
    waiting.push_back(connection.id);
}

// Spreads joins over frames, since each Bind sends every visible object. The time is checked after
// a Bind, so at least one waiting connection is admitted per frame even with a budget of 0.
void NetworkServer::AdmitWaiting() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double>(options.joinBudget);
    while (!waiting.empty() && transport) {
        // The queue holds ids, so a connection that closed while waiting is simply not found and
        // is skipped.
        Connection* connection = FindConnection(waiting.front());
        waiting.pop_front();
        if (!connection || connection->closing || connection->bound) continue;
        Bind(*connection);
        if (Clock::now() - start >= budget) return;
    }
}

void NetworkServer::Bind(Connection& connection) {
    const ConnectionId id = connection.id;
    connection.bound = true;
    // Objects spawned by the handlers below reach this connection through bindOrder. The loop over
    // spawned has finished by then, so no object is sent twice.
    bindOrder.push_back(id);
    // The welcome must be queued ahead of the spawns on the same reliable channel, because a
    // client rejects other messages until it has arrived.
    StartMessage(MessageType::Welcome).WriteUInt32(id);
    Queue(connection, Channel::Reliable, message.Bytes());
    for (const auto& [netId, identity] : spawned)
        if (!identity->hidden) SendSpawn(connection, *identity);
    world.GetLog().Info("connection " + std::to_string(id) + " bound to account " +
                        Log::PeerText(connection.account.accountId));
    if (onConnect) onConnect(id);
    if (!IsConnected(id)) return;  // the handler closed it
    if (onAddPlayer) onAddPlayer(id);
    // Looks the connection up again by id, so it returns null if onAddPlayer closed it.
    AddPlayerForConnection(id);
}

void NetworkServer::Refuse(Connection& connection, const std::string& reason) {
    world.GetLog().Warning("connection " + std::to_string(connection.id) + ": " + reason);
    StartMessage(MessageType::Refused).WriteText(reason);
    Queue(connection, Channel::Reliable, message.Bytes());
    // The reason is queued before the close, since Queue ignores a closing connection. The
    // reference is dead after this line and callers return at once.
    Close(connection.id, true);
}

// Messages -------------------------------------------------------------------------------------

void NetworkServer::Malformed(Connection& connection, const std::string& what) {
    const double now = world.GetClock().Time();
    // Strikes fade with time. With malformedForgiveSeconds at 10, three strikes and 20 seconds
    // since the last, two are forgiven and the new one brings the count to 2. A setting of zero or
    // less forgives all earlier strikes.
    const double forgiven = options.malformedForgiveSeconds > 0
                                ? (now - connection.struckAt) / options.malformedForgiveSeconds
                                : connection.strikes;
    connection.strikes = std::max(0.0, connection.strikes - forgiven) + 1;
    connection.struckAt = now;
    world.GetLog().Warning("connection " + std::to_string(connection.id) + ": " + what +
                           " dropped");
    if (connection.strikes > options.maxMalformedMessages) {
        world.GetLog().Warning("connection " + std::to_string(connection.id) +
                               " closed: too many malformed messages");
        // The connection no longer exists after this, so callers do not touch it once Malformed
        // returns.
        Close(connection.id, true);
    }
}

void NetworkServer::HandleMessage(Connection& connection, std::span<const std::uint8_t> bytes,
                                  bool budgeted) {
    // budgeted is true only for messages replayed by RunHeldQueries, which have already been
    // through the budget and must not be charged or held again.
    NetReader reader(bytes);
    const auto type = static_cast<MessageType>(reader.ReadByte());
    // Clients may send only calls; other types count as a strike.
    if (type != MessageType::Command && type != MessageType::ClientCall) {
        Malformed(connection, "malformed message (unexpected message type)");
        return;
    }
    const std::uint32_t netId = reader.ReadUInt32();
    const std::uint32_t callId = reader.ReadUInt32();
    if (reader.Failed()) {
        Malformed(connection, "malformed message (truncated call)");
        return;
    }
    NetworkIdentity* identity = Find(netId);
    // The object may have gone since the client sent the call.
    if (!identity || identity->GetGameObject().IsDestroying()) return;
    const RemoteCall* call = FindObjectCall(*identity, callId);
    // Only commands are charged. An id that matches no call leaves call null and goes on to
    // DispatchCall without touching the budgets.
    if (call && call->kind == CallKind::Command && !budgeted) {
        switch (connection.budgets.Admit(call->id, call->budget, world.GetClock().Time(), bytes)) {
            case ConnectionBudgets::Verdict::Run:
                break;
            case ConnectionBudgets::Verdict::Held:
                if (!connection.holding) {
                    connection.holding = true;
                    // The insertion keeps holding sorted by connection id, so held calls are
                    // collected in that order and not in the order they were held.
                    holding.insert(std::lower_bound(holding.begin(), holding.end(), connection.id),
                                   connection.id);
                }
                return;
            case ConnectionBudgets::Verdict::Excess:
                // A call over its budget is dropped and counts as a strike, just as a malformed
                // message does.
                Malformed(connection, "call " + call->name + " beyond its budget");
                return;
        }
    }
    // The id is copied because the call may close its own connection and leave the reference
    // dangling.
    const ConnectionId sender = connection.id;
    const DispatchResult result = DispatchCall(*identity, call, type, reader, sender);
    if (result != DispatchResult::Malformed) return;
    // The call may have closed the connection.
    if (Connection* still = FindConnection(sender))
        Malformed(*still, "malformed message (bad call)");
}

// Works in two passes: due messages are first moved into heldDue, then run. Running them inside
// the walk would let a handler close a connection and change holding while it is being filtered.
void NetworkServer::RunHeldQueries() {
    const double now = world.GetClock().Time();
    heldDue.clear();
    // Only connections holding a query are walked; each leaves the list once it holds none.
    std::erase_if(holding, [&](ConnectionId id) {
        // The lookup cannot fail here, because Close removes the id from holding before it erases
        // the connection.
        Connection& connection = *FindConnection(id);
        if (!connection.closing)
            connection.budgets.TakeDue(now, [&](std::vector<std::uint8_t>&& message) {
                heldDue.emplace_back(id, std::move(message));
            });
        connection.holding = connection.budgets.Holds();
        return !connection.holding;
    });
    // A message that ran earlier may have closed this connection, so it is looked up again and its
    // remaining messages are skipped.
    for (auto& [id, message] : heldDue)
        if (Connection* connection = FindConnection(id); connection && !connection->closing)
            HandleMessage(*connection, message, true);
}

void NetworkServer::SendCall(ConnectionId id, std::uint32_t netId, const RemoteCall& call,
                             const NetWriter& arguments) {
    Connection* connection = FindConnection(id);
    if (!connection || !connection->bound) return;
    EncodeCall(message, MessageType::ClientCall, netId, call.id, arguments);
    Queue(*connection, call.channel, message.Bytes());
}

void NetworkServer::SendCallToAll(std::uint32_t netId, const RemoteCall& call,
                                  const NetWriter& arguments) {
    // Encoded once and shared by all receivers.
    EncodeCall(message, MessageType::ClientCall, netId, call.id, arguments);
    QueueToAll(call.channel, message.Bytes());
}

void NetworkServer::SendCallToMany(std::span<const ConnectionId> targets, std::uint32_t netId,
                                   const RemoteCall& call, const NetWriter& arguments) {
    EncodeCall(message, MessageType::ClientCall, netId, call.id, arguments);
    targetPeers.clear();
    // Unknown, unbound and closing connections are skipped silently, so callers may pass a list
    // that is partly out of date. Repeated ids are not filtered out.
    for (ConnectionId id : targets) {
        const Connection* connection = FindConnection(id);
        if (connection && connection->bound && !connection->closing)
            targetPeers.push_back(connection->peer);
    }
    QueueToTargets(call.channel, message.Bytes());
}

void NetworkServer::SendCallToMany(std::span<const ConnectionSlot> targets, std::uint32_t netId,
                                   const RemoteCall& call, const NetWriter& arguments) {
    EncodeCall(message, MessageType::ClientCall, netId, call.id, arguments);
    targetPeers.clear();
    for (const ConnectionSlot& target : targets) {
        // The index gives direct access and the id proves it is still the same connection. If a
        // slot holds id 5 at index 2 and connection 9 has since taken that index, the ids differ
        // and the target is skipped.
        const Connection* connection = target.index < table.size() ? table[target.index] : nullptr;
        if (connection && connection->id == target.id && connection->bound && !connection->closing)
            targetPeers.push_back(connection->peer);
    }
    QueueToTargets(call.channel, message.Bytes());
}

// Objects --------------------------------------------------------------------------------------

std::uint32_t NetworkServer::Spawn(GameObject& object, SpawnOptions spawn) {
    // Returns the net id, or 0 when nothing was spawned.
    if (!transport) {
        world.GetLog().Warning("object '" + object.Name() + "' not spawned: no active server");
        return 0;
    }
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!identity) identity = &object.AddComponent<NetworkIdentity>();
    // Spawning twice returns the existing net id; the new options are ignored.
    if (identity->isServer) return identity->netId;
    // A client makes its copy from the asset key or finds it by scene id, so a visible object
    // needs one of them. Hidden objects are never sent and need neither.
    if (!spawn.hidden && identity->assetKey.empty() && identity->sceneId == 0) {
        world.GetLog().Error("object '" + object.Name() +
                             "' not spawned: clients cannot make it without an asset key");
        return 0;
    }
    CheckCallKeys(world, object);
    identity->netId = nextNetId++;
    identity->isServer = true;
    identity->hidden = spawn.hidden;
    identity->owner = spawn.owner;
    // The owner's list mirrors identity->owner, so that Close can release everything the
    // connection owned.
    if (Connection* owner = FindConnection(spawn.owner)) owner->owned.push_back(identity);
    // Connections bound by now are told below; those bound later get the object from the walk in
    // Bind.
    spawned[identity->netId] = identity;
    if (!spawn.hidden)
        for (ConnectionId id : bindOrder)
            if (Connection* connection = FindConnection(id)) SendSpawn(*connection, *identity);
    return identity->netId;
}

GameObject* NetworkServer::Spawn(std::string_view assetKey, const Vec3& position,
                                 const Quat& rotation, SpawnOptions spawn) {
    GameObject* object = Assets::Of(world).Instantiate(assetKey, position, rotation);
    if (!object) return nullptr;
    NetworkIdentity* identity = object->GetComponent<NetworkIdentity>();
    if (!identity) identity = &object->AddComponent<NetworkIdentity>();
    // The key must be set before the call below, which refuses a visible object that has neither
    // key nor scene id.
    identity->assetKey = std::string(assetKey);
    if (Spawn(*object, spawn) == 0) {
        // An instance that could not be spawned is not left behind in the world.
        world.Destroy(object);
        return nullptr;
    }
    return object;
}

void NetworkServer::SpawnSceneObject(NetworkIdentity& identity) {
    // The first object to claim a scene id keeps it; the same object may come again, for which
    // Spawn returns its existing net id.
    auto [existing, added] = sceneObjects.emplace(identity.sceneId, &identity);
    if (!added && existing->second != &identity) {
        world.GetLog().Error("scene id " + std::to_string(identity.sceneId) + " is used twice; '" +
                             identity.GetGameObject().Name() + "' not spawned");
        return;
    }
    Spawn(identity.GetGameObject());
}

void NetworkServer::Destroy(GameObject& object) {
    world.Destroy(&object);
}

// Undoes Spawn: the object leaves the lookup tables and its owner's list, then clients are told to
// destroy their copy. OnDestroy calls this, so destroying the object is enough to unspawn it.
void NetworkServer::Unspawn(NetworkIdentity& identity) {
    if (!identity.isServer) return;
    spawned.erase(identity.netId);
    if (Connection* owner = FindConnection(identity.owner)) std::erase(owner->owned, &identity);
    if (identity.sceneId) {
        auto found = sceneObjects.find(identity.sceneId);
        // The pointer is compared so that only the object that holds the scene id releases it.
        if (found != sceneObjects.end() && found->second == &identity) sceneObjects.erase(found);
    }
    identity.isServer = false;
    // Clients were never told of a hidden object, so there is nothing to take back.
    if (identity.hidden || !transport) return;
    StartMessage(MessageType::Destroy).WriteUInt32(identity.netId);
    QueueToAll(Channel::Reliable, message.Bytes());
}

NetworkIdentity* NetworkServer::Find(std::uint32_t netId) const {
    auto found = spawned.find(netId);
    return found == spawned.end() ? nullptr : found->second;
}

std::vector<NetworkIdentity*> NetworkServer::OwnedBy(ConnectionId connection) const {
    const Connection* found = FindConnection(connection);
    if (!found) return {};
    // A sorted copy: the order follows net ids, not the order in which ownership was given, and
    // callers can change ownership while walking it.
    std::vector<NetworkIdentity*> owned = found->owned;
    std::ranges::sort(owned, {}, &NetworkIdentity::netId);
    return owned;
}

// The field order must match NetworkClient::HandleSpawn. The message is built anew for each
// receiver because the owned flag differs between them.
void NetworkServer::SendSpawn(Connection& connection, const NetworkIdentity& identity) {
    const Transform& transform = identity.GetGameObject().GetTransform();
    const bool owned = identity.owner == connection.id;
    NetWriter& w = StartMessage(MessageType::Spawn);
    w.WriteUInt32(identity.netId);
    w.WriteText(std::string_view(identity.assetKey));
    w.WriteUInt32(identity.sceneId);
    w.WriteFlag(owned);
    w.WriteVector(transform.Position());
    w.WriteRotation(transform.Rotation());
    Queue(connection, Channel::Reliable, message.Bytes());
}

void NetworkServer::SendOwner(ConnectionId id, std::uint32_t netId, bool owned) {
    Connection* connection = FindConnection(id);
    // A connection that is not bound yet needs no message, as its spawns will carry the current
    // owner.
    if (!connection || !connection->bound) return;
    NetWriter& w = StartMessage(MessageType::Owner);
    w.WriteUInt32(netId);
    w.WriteFlag(owned);
    Queue(*connection, Channel::Reliable, message.Bytes());
}

// Passing kNoConnection takes ownership away. Any other target must be bound, and the object must
// be spawned; otherwise the call logs a warning and changes nothing.
void NetworkServer::GiveOwnership(NetworkIdentity& identity, ConnectionId connection) {
    if (!identity.isServer) {
        world.GetLog().Warning("ownership of '" + identity.GetGameObject().Name() +
                               "' not given: it is not spawned");
        return;
    }
    if (identity.owner == connection) return;
    if (connection != kNoConnection && !IsConnected(connection)) {
        world.GetLog().Warning("ownership of '" + identity.GetGameObject().Name() +
                               "' not given: connection " + std::to_string(connection) +
                               " is not connected");
        return;
    }
    const ConnectionId previous = identity.owner;
    identity.owner = connection;
    // Both lists change together with identity.owner. A stale entry would let Close clear the
    // owner of an object that had since been given to someone else.
    if (Connection* from = FindConnection(previous)) std::erase(from->owned, &identity);
    if (Connection* to = FindConnection(connection)) to->owned.push_back(&identity);
    if (identity.hidden) return;
    // Clients learn only whether they own the object, so just the two connections concerned are
    // told.
    if (previous != kNoConnection) SendOwner(previous, identity.netId, false);
    if (connection != kNoConnection) SendOwner(connection, identity.netId, true);
}

void NetworkServer::RemoveOwnership(NetworkIdentity& identity) {
    GiveOwnership(identity, kNoConnection);
}

}  // namespace engine
