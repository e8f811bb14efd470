/*
 * Runs a world's client end of the connection: it sends the handshake, mirrors the objects the
 * server shows and passes remote calls to them. BeforeFrame first binds scene objects that were
 * waited for, then polls the transport and sends each event through HandleEvent and HandleMessage;
 * AfterFrame flushes what SendCall queued. A net id is either in spawned, with a live object, or
 * in pendingScene, where its calls are kept until the scene copy registers. Nothing but a welcome
 * or a refusal is accepted until the server has answered the handshake. Handlers can close the
 * connection at many points, so the loops test transport again before they go on.
 */
#include "engine/net/NetworkClient.hpp"

#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/CallDispatch.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/RemoteCall.hpp"

namespace engine {

NetworkClient::NetworkClient(World& world) : world(world) {
    world.AddSystem(*this);
}

NetworkClient::~NetworkClient() {
    // The world's objects are gone by now: game handlers must not run.
    onConnect = onDisconnect = nullptr;
    onError = nullptr;
    // The maps hold plain pointers to objects that no longer exist, so they are emptied without
    // touching the identities. Closed is not used here for the same reason.
    spawned.clear();
    sceneObjects.clear();
    transport.reset();
    world.RemoveSystem(*this);
}

NetworkClient& NetworkClient::Of(World& world) {
    return world.Statics<NetworkClient>(world);
}

// A failed attempt leaves the client as it was, because transport is set only after the
// connection's own Connect succeeds. Success means only that opening has begun: connected stays
// false until the server's welcome arrives.
bool NetworkClient::Connect(std::unique_ptr<ClientTransport> connection, ClientOptions settings) {
    if (transport) {
        world.GetLog().Warning("client already connected or connecting");
        return false;
    }
    std::string error;
    if (!connection->Connect(settings.address, settings.port, error)) {
        world.GetLog().Error("client cannot connect to " + settings.address + ":" +
                             std::to_string(settings.port) + ": " + error);
        return false;
    }
    transport = std::move(connection);
    options = std::move(settings);
    malformed = 0;
    world.SetClientActive(true);
    return true;
}

// The flush has to come before Closed, which destroys the transport and anything still queued in
// it. onDisconnect runs before this returns.
void NetworkClient::Disconnect() {
    if (!transport) return;
    transport->Disconnect();
    transport->Flush();
    Closed();
}

void NetworkClient::DefaultOnError(const std::string& error) {
    world.GetLog().Warning("client error: " + error);
}

// Common end for a local Disconnect and for a close reported by the transport. The closing flag
// makes a nested call return while objects are being torn down.
void NetworkClient::Closed() {
    if (closing) return;
    closing = true;
    transport.reset();
    connected = false;
    connectionId = kNoConnection;
    world.SetClientActive(false);
    // Objects the server showed go; scene objects stay, no longer bound.
    auto shown = std::exchange(spawned, {});
    pendingScene.clear();
    for (auto& [netId, identity] : shown) {
        // With isClient cleared and the net id back to 0, a scene object that stays can be bound
        // again by a later connection.
        identity->isClient = false;
        identity->isOwned = false;
        identity->netId = 0;
        if (identity->sceneId == 0) world.Destroy(&identity->GetGameObject());
    }
    closing = false;
    // Runs last, with the transport gone and closing cleared, so the handler may call Connect
    // again.
    if (onDisconnect) onDisconnect();
}

NetworkIdentity* NetworkClient::Find(std::uint32_t netId) const {
    auto found = spawned.find(netId);
    return found == spawned.end() ? nullptr : found->second;
}

// The first object to register a scene id keeps it. A second one is logged and left without
// sceneRegistered, while registering the same object again is harmless.
void NetworkClient::AddSceneObject(NetworkIdentity& identity) {
    auto [existing, added] = sceneObjects.emplace(identity.sceneId, &identity);
    if (!added && existing->second != &identity) {
        world.GetLog().Error("scene id " + std::to_string(identity.sceneId) + " is used twice; '" +
                             identity.GetGameObject().Name() + "' is not matched");
        return;
    }
    identity.sceneRegistered = true;
}

// Both lookups compare the pointer as well as the id, so an object that lost a duplicate scene id,
// or was never bound, cannot remove another object's entry.
void NetworkClient::Forget(NetworkIdentity& identity) {
    auto shown = spawned.find(identity.netId);
    if (shown != spawned.end() && shown->second == &identity) spawned.erase(shown);
    auto scene = sceneObjects.find(identity.sceneId);
    if (scene != sceneObjects.end() && scene->second == &identity) sceneObjects.erase(scene);
    identity.isClient = false;
    identity.sceneRegistered = false;
}

void NetworkClient::Bind(NetworkIdentity& identity, std::uint32_t netId, bool owned) {
    identity.netId = netId;
    identity.isClient = true;
    identity.isOwned = owned;
    spawned[netId] = &identity;
}

void NetworkClient::SendCall(MessageType type, std::uint32_t netId, const RemoteCall& call,
                             const NetWriter& arguments) {
    // Calls made before the welcome are dropped, not queued.
    if (!connected) return;
    // The transport keeps the frame's messages until the flush at the frame's end.
    EncodeCall(message, type, netId, call.id, arguments);
    transport->Send(call.channel, message.Bytes());
}

void NetworkClient::BeforeFrame(World&) {
    if (!transport) return;
    // Scene objects that woke since their spawn arrived: bind them, then run the calls that
    // waited for them, before anything newer.
    for (auto it = pendingScene.begin(); it != pendingScene.end() && transport;) {
        auto scene = sceneObjects.find(it->second.sceneId);
        // The entry keeps waiting while no copy has registered, or while the copy is still bound
        // under another net id.
        if (scene == sceneObjects.end() || scene->second->isClient) {
            ++it;
            continue;
        }
        // The entry leaves pendingScene before its calls are replayed. Otherwise HandleMessage
        // would find the net id still pending and store each call again instead of running it.
        PendingScene pending = std::move(it->second);
        const std::uint32_t netId = it->first;
        it = pendingScene.erase(it);
        scene->second->GetTransform().SetPositionAndRotation(pending.position, pending.rotation);
        Bind(*scene->second, netId, pending.owned);
        for (const auto& call : pending.calls) {
            if (!transport) break;
            HandleMessage(call);
        }
    }
    events.clear();
    if (transport) transport->Poll(events);
    for (TransportEvent& event : events) {
        // An earlier event in the same batch may have closed the connection; the rest of the batch
        // is then dropped.
        if (!transport) break;
        HandleEvent(event);
    }
}

void NetworkClient::AfterFrame(World&) {
    if (!transport) return;
    transport->Flush();
}

void NetworkClient::HandleEvent(TransportEvent& event) {
    switch (event.type) {
        case TransportEvent::Type::Connected: {
            // The server reads these three texts in the same order, so both ends must change
            // together. An open transport is not yet a connection: connected waits for the
            // welcome.
            NetWriter hello;
            hello.WriteByte(static_cast<std::uint8_t>(MessageType::Hello));
            hello.WriteText(std::string_view(options.buildVersion));
            hello.WriteText(std::string_view(options.dataHash));
            hello.WriteText(std::string_view(options.token));
            if (hello.Failed()) {
                DefaultOnError("handshake not sent: " + hello.Error());
                Disconnect();
                return;
            }
            transport->Send(Channel::Reliable, hello.Bytes());
            return;
        }
        case TransportEvent::Type::Disconnected:
            Closed();
            return;
        case TransportEvent::Type::Error:
            if (onError)
                onError(event.error);
            else
                DefaultOnError(event.error);
            return;
        case TransportEvent::Type::Data:
            HandleMessage(event.data);
            return;
    }
}

void NetworkClient::Malformed(const std::string& what) {
    ++malformed;
    world.GetLog().Warning("malformed message from the server dropped (" + what + ")");
    // The count covers the whole connection and does not fade. With a limit of 3, the fourth
    // malformed message makes the client leave.
    if (malformed > options.maxMalformedMessages) {
        world.GetLog().Error("leaving the server: too many malformed messages");
        Disconnect();
    }
}

void NetworkClient::HandleMessage(std::span<const std::uint8_t> bytes) {
    NetReader reader(bytes);
    const auto type = static_cast<MessageType>(reader.ReadByte());
    // Until the handshake is answered only Welcome and Refused have a meaning. A welcome carrying
    // kNoConnection is rejected, since that value stands for having no connection.
    if (!connected) {
        if (type == MessageType::Welcome) {
            const std::uint32_t id = reader.ReadUInt32();
            if (reader.Failed() || !reader.AtEnd() || id == kNoConnection)
                return Malformed("bad welcome");
            connected = true;
            connectionId = id;
            if (onConnect) onConnect();
        } else if (type == MessageType::Refused) {
            const NetText reason = reader.ReadText();
            const std::string text = reason.value_or("Connection refused.");
            if (onError)
                onError(text);
            else
                DefaultOnError(text);
            // The reason is reported before the disconnect, so onError runs ahead of onDisconnect.
            Disconnect();
        } else {
            Malformed("message before the handshake");
        }
        return;
    }
    switch (type) {
        case MessageType::Spawn:
            if (!HandleSpawn(reader)) Malformed("bad spawn");
            return;
        case MessageType::Destroy: {
            const std::uint32_t netId = reader.ReadUInt32();
            if (reader.Failed() || !reader.AtEnd()) return Malformed("bad destroy");
            // A pending spawn was never bound, so dropping its entry and its stored calls is
            // enough; no local object is destroyed.
            if (pendingScene.erase(netId)) return;
            if (NetworkIdentity* identity = Find(netId)) {
                // Forget looks the object up by its net id, so it must run before the id is
                // zeroed. It also clears the flags that would make OnDestroy call it a second
                // time.
                Forget(*identity);
                identity->netId = 0;
                world.Destroy(&identity->GetGameObject());
            }
            return;
        }
        case MessageType::Owner: {
            const std::uint32_t netId = reader.ReadUInt32();
            const bool owned = reader.ReadFlag();
            if (reader.Failed() || !reader.AtEnd()) return Malformed("bad owner");
            // A change of owner for a pending object is stored in its entry and takes effect when
            // the object is bound.
            if (auto pending = pendingScene.find(netId); pending != pendingScene.end())
                pending->second.owned = owned;
            else if (NetworkIdentity* identity = Find(netId))
                identity->isOwned = owned;
            return;
        }
        case MessageType::ClientCall:
        case MessageType::Command: {
            const std::uint32_t netId = reader.ReadUInt32();
            const std::uint32_t callId = reader.ReadUInt32();
            if (reader.Failed()) return Malformed("truncated call");
            if (auto pending = pendingScene.find(netId); pending != pendingScene.end()) {
                // The whole message is copied, type and ids included, because the span is only
                // borrowed and the replay parses it from the start.
                pending->second.calls.emplace_back(bytes.begin(), bytes.end());
                return;
            }
            NetworkIdentity* identity = Find(netId);
            // Objects this client does not hold (hidden, or gone) do not take calls.
            if (!identity || identity->GetGameObject().IsDestroying()) return;
            if (DispatchCall(*identity, type, callId, reader, kNoConnection) ==
                DispatchResult::Malformed)
                Malformed("bad call");
            return;
        }
        default:
            Malformed("unexpected message type");
            return;
    }
}

// Reads the fields in the order NetworkServer::SendSpawn writes them. A false result counts as a
// malformed message, also for a net id already in use or an unknown asset key.
bool NetworkClient::HandleSpawn(NetReader& reader) {
    const std::uint32_t netId = reader.ReadUInt32();
    const NetText assetKey = reader.ReadText();
    const std::uint32_t sceneId = reader.ReadUInt32();
    const bool owned = reader.ReadFlag();
    const Vec3 position = reader.ReadVector();
    const Quat rotation = reader.ReadRotation();
    if (reader.Failed() || !reader.AtEnd() || netId < 2) return false;
    if (spawned.contains(netId) || pendingScene.contains(netId)) return false;
    if (!IsFinite(position) || !IsFinite(rotation)) return false;

    if (sceneId != 0) {
        auto scene = sceneObjects.find(sceneId);
        if (scene == sceneObjects.end() || scene->second->isClient) {
            // The scene copy has not registered yet or is still bound, so the spawn is kept for
            // BeforeFrame to retry each frame.
            pendingScene[netId] = PendingScene{sceneId, owned, position, rotation, {}};
            return true;
        }
        scene->second->GetTransform().SetPositionAndRotation(position, rotation);
        Bind(*scene->second, netId, owned);
        return true;
    }
    if (!assetKey || assetKey->empty()) return false;
    Assets& assets = Assets::Of(world);
    const AssetCatalogue* catalogue = assets.Catalogue();
    const Template* source = catalogue ? catalogue->FindTemplate(*assetKey) : nullptr;
    if (!source) {
        world.GetLog().Error("spawn of unknown asset key '" + Log::PeerText(*assetKey) +
                             "' dropped");
        return false;
    }
    GameObject& object = assets.Instantiate(*source, nullptr, false);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(rotation);
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!identity) identity = &object.AddComponent<NetworkIdentity>();
    identity->assetKey = *assetKey;
    Bind(*identity, netId, owned);
    // Activation comes last, so the object already has its place, asset key, net id and ownership
    // when it takes the active state of its template.
    object.SetActive(source->root.active);
    return true;
}

}  // namespace engine
