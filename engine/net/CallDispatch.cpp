#include "engine/net/CallDispatch.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"

namespace engine {

const RemoteCall* FindObjectCall(NetworkIdentity& identity, std::uint32_t callId) {
    // Walked in place: this runs for every message received.
    for (const auto& component : identity.GetGameObject().Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* behaviour = dynamic_cast<const NetworkBehaviour*>(component.get()))
            if (const RemoteCall* call = behaviour->FindCall(callId)) return call;
    }
    return nullptr;
}

DispatchResult DispatchCall(NetworkIdentity& identity, MessageType type, std::uint32_t callId,
                            NetReader& arguments, ConnectionId sender) {
    return DispatchCall(identity, FindObjectCall(identity, callId), type, arguments, sender);
}

DispatchResult DispatchCall(NetworkIdentity& identity, const RemoteCall* call, MessageType type,
                            NetReader& arguments, ConnectionId sender) {
    World& world = identity.GetGameObject().GetWorld();
    if (!call) return DispatchResult::Malformed;

    const bool isCommand = call->kind == CallKind::Command;
    if (isCommand != (type == MessageType::Command)) return DispatchResult::Malformed;
    // The call arrived in a role that does not carry it out.
    if (isCommand && !world.ServerActive()) {
        world.GetLog().Error("Command " + call->name + " called on client.");
        return DispatchResult::Malformed;
    }
    if (!isCommand && !world.ClientActive()) {
        world.GetLog().Error("RPC " + call->name + " called on server.");
        return DispatchResult::Malformed;
    }
    if (isCommand && (sender == kNoConnection || identity.OwnerConnection() != sender)) {
        world.GetLog().Warning("Command " + call->name + " refused: connection " +
                               std::to_string(sender) + " does not own object " +
                               std::to_string(identity.NetId()));
        return DispatchResult::Refused;
    }
    return call->invoke(arguments) ? DispatchResult::Done : DispatchResult::Malformed;
}

void EncodeCall(NetWriter& message, MessageType type, std::uint32_t netId, std::uint32_t callId,
                const NetWriter& arguments) {
    message.Clear();
    message.WriteByte(static_cast<std::uint8_t>(type));
    message.WriteUInt32(netId);
    message.WriteUInt32(callId);
    message.WriteBytes(arguments.Bytes());
}

}  // namespace engine
