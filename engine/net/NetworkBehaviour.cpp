/*
 * Keeps a component's remote calls keyed and decides whether a call may leave this side. The
 * header's Send templates encode the arguments through Prepare, then pass the call to a Deliver
 * method, which checks the writer and the role before handing the bytes to the client or server. A
 * refused call is logged and gives false. Ids depend on the component's place on its object, so
 * FindCall, KeyedCalls and Prepare run KeepKeysCurrent first.
 */
#include "engine/net/NetworkBehaviour.hpp"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine {

// Reuses the cached identity until it is gone or destroyed, then searches again. Finding none is
// not remembered, so an identity added later is still picked up.
NetworkIdentity* NetworkBehaviour::NetIdentity() const {
    if (NetworkIdentity* known = knownIdentity.Get(); known && !known->IsDestroyed()) return known;
    NetworkIdentity* found = GetGameObject().GetComponent<NetworkIdentity>();
    knownIdentity = found;
    return found;
}

// Gives 0 when the object has no identity; the queries below fall back likewise, to false or
// kNoConnection.
std::uint32_t NetworkBehaviour::NetId() const {
    const NetworkIdentity* identity = NetIdentity();
    return identity ? identity->NetId() : 0;
}

bool NetworkBehaviour::IsServer() const {
    const NetworkIdentity* identity = NetIdentity();
    return identity && identity->IsServer();
}

bool NetworkBehaviour::IsClient() const {
    const NetworkIdentity* identity = NetIdentity();
    return identity && identity->IsClient();
}

bool NetworkBehaviour::IsOwned() const {
    const NetworkIdentity* identity = NetIdentity();
    return identity && identity->IsOwned();
}

ConnectionId NetworkBehaviour::OwnerConnection() const {
    const NetworkIdentity* identity = NetIdentity();
    return identity ? identity->OwnerConnection() : kNoConnection;
}

// Compares exact dynamic types, so a derived component is counted apart from its base. On an
// object holding Door, Lamp, Door, the second Door gets 1. A component not yet attached counts all
// those of its type, which is the place it would take if added next.
int NetworkBehaviour::InstanceIndex() const {
    int index = 0;
    for (const auto& component : GetGameObject().Components()) {
        if (component.get() == this) break;
        if (typeid(*component) == typeid(*this)) ++index;
    }
    return index;
}

void NetworkBehaviour::KeepKeysCurrent() const {
    // Components are only ever added to an object, so once this one is attached its place
    // among those of its type is final: the keys are then made once and marked so, instead of
    // the place being counted again for every message.
    constexpr int kFinal = 1 << 30;
    if (keyedInstance & kFinal) return;
    const int instance = InstanceIndex();
    const auto& components = GetGameObject().Components();
    const bool attached =
        std::any_of(components.begin(), components.end(),
                    [this](const auto& component) { return component.get() == this; });
    // The place starts as 0, so the first component of its type keeps the ids made by Register.
    if (instance != keyedInstance)
        for (RemoteCall& call : calls) call.id = RemoteCallId(*call.component, call.name, instance);
    // An unattached component stays unmarked and is counted again on the next use. Calls added
    // after the mark are not re-keyed here, so declare them in the constructor.
    keyedInstance = attached ? instance | kFinal : instance;
}

const std::vector<RemoteCall>& NetworkBehaviour::KeyedCalls() const {
    KeepKeysCurrent();
    return calls;
}

// The result points into calls, so adding a call may invalidate it.
const RemoteCall* NetworkBehaviour::FindCall(std::uint32_t id) const {
    KeepKeysCurrent();
    for (const RemoteCall& call : calls)
        if (call.id == id) return &call;
    return nullptr;
}

void NetworkBehaviour::AddCall(RemoteCall call) {
    for (const RemoteCall& existing : calls) {
        // Ids are compared, not names, so two names that give the same id clash too.
        if (existing.id != call.id) continue;
        // A programming error: the second declaration would never be reached.
        throw std::logic_error("remote call '" + call.name + "' clashes with '" + existing.name +
                               "'");
    }
    calls.push_back(std::move(call));
}

void NetworkBehaviour::NotRegistered(const std::string& typeName) const {
    GetWorld().GetLog().Error("remote call of " + typeName + " not sent: it was never registered");
}

bool NetworkBehaviour::DeliverCommand(const RemoteCall& call, const NetWriter& args) {
    World& world = GetWorld();
    NetworkClient& client = NetworkClient::Of(world);
    const NetworkIdentity* identity = NetIdentity();
    // Arguments that could not be encoded log an error; a wrong state logs only a warning.
    if (args.Failed()) {
        world.GetLog().Error("Command " + call.name + " not sent: " + args.Error());
        return false;
    }
    if (!client.IsConnected() || !identity || !identity->IsClient()) {
        world.GetLog().Warning("Command " + call.name + " not sent: no active client");
        return false;
    }
    if (!identity->IsOwned()) {
        world.GetLog().Warning("Command " + call.name + " not sent: the object is not owned");
        return false;
    }
    client.SendCall(MessageType::Command, identity->NetId(), call, args);
    return true;
}

// Passing means there was an identity, so the callers' NetId() afterwards is not the fallback 0.
bool NetworkBehaviour::ServerCanSend(const RemoteCall& call, const NetWriter& args) const {
    World& world = GetWorld();
    const NetworkIdentity* identity = NetIdentity();
    if (args.Failed()) {
        world.GetLog().Error("RPC " + call.name + " not sent: " + args.Error());
        return false;
    }
    if (!NetworkServer::Of(world).Active() || !identity || !identity->IsServer()) {
        world.GetLog().Warning("RPC " + call.name + " not sent: no active server");
        return false;
    }
    return true;
}

bool NetworkBehaviour::DeliverTarget(ConnectionId connection, const RemoteCall& call,
                                     const NetWriter& args) {
    if (!ServerCanSend(call, args)) return false;
    NetworkServer& server = NetworkServer::Of(GetWorld());
    if (!server.IsConnected(connection)) {
        GetWorld().GetLog().Warning("RPC " + call.name + " not sent: connection " +
                                    std::to_string(connection) + " is not connected");
        return false;
    }
    // True says the call was handed over, not that the client received it.
    server.SendCall(connection, NetId(), call, args);
    return true;
}

bool NetworkBehaviour::DeliverRpc(const RemoteCall& call, const NetWriter& args) {
    if (!ServerCanSend(call, args)) return false;
    NetworkServer::Of(GetWorld()).SendCallToAll(NetId(), call, args);
    return true;
}

// The connections are not checked here, so an empty list still gives true.
bool NetworkBehaviour::DeliverRpcTo(std::span<const ConnectionId> connections,
                                    const RemoteCall& call, const NetWriter& args) {
    if (!ServerCanSend(call, args)) return false;
    NetworkServer::Of(GetWorld()).SendCallToMany(connections, NetId(), call, args);
    return true;
}

bool NetworkBehaviour::DeliverRpcTo(std::span<const ConnectionSlot> connections,
                                    const RemoteCall& call, const NetWriter& args) {
    if (!ServerCanSend(call, args)) return false;
    NetworkServer::Of(GetWorld()).SendCallToMany(connections, NetId(), call, args);
    return true;
}

}  // namespace engine
