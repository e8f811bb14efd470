#include "engine/net/CallDispatch.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"

namespace engine {

namespace {
// Where a call was last found, in a small table per world: an object with many behaviours
// otherwise reads all of their calls for every message, such as a query sent every frame.
// Network ids are never reused and components are only appended, so an entry that still
// names a live component of the same object, holding that call at that place, is the answer
// the walk would give; anything else is walked again.
struct FoundCall {
    std::uint32_t netId = 0;
    std::uint32_t callId = 0;
    const Component* component = nullptr;
    std::size_t index = 0;
};

struct FoundCalls {
    static constexpr std::size_t kSize = 4096;
    std::array<FoundCall, kSize> entries{};
    FoundCall& At(std::uint32_t netId, std::uint32_t callId) {
        const std::uint64_t key = (std::uint64_t(netId) << 32 | callId) * 0x9E3779B97F4A7C15ull;
        return entries[(key >> 40) % kSize];
    }
};

const RemoteCall* Remembered(const FoundCall& entry, const GameObject& object, std::uint32_t netId,
                             std::uint32_t callId) {
    if (entry.netId != netId || entry.callId != callId || !netId) return nullptr;
    for (const auto& component : object.Components()) {
        if (component.get() != entry.component) continue;
        const auto* behaviour = dynamic_cast<const NetworkBehaviour*>(component.get());
        if (!behaviour || component->IsDestroyed()) return nullptr;
        const std::vector<RemoteCall>& calls = behaviour->KeyedCalls();
        return entry.index < calls.size() && calls[entry.index].id == callId ? &calls[entry.index]
                                                                             : nullptr;
    }
    return nullptr;
}
}  // namespace

const RemoteCall* FindObjectCall(NetworkIdentity& identity, std::uint32_t callId) {
    const GameObject& object = identity.GetGameObject();
    const std::uint32_t netId = identity.NetId();
    FoundCall& entry = object.GetWorld().Statics<FoundCalls>().At(netId, callId);
    if (const RemoteCall* call = Remembered(entry, object, netId, callId)) return call;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        if (auto* behaviour = dynamic_cast<const NetworkBehaviour*>(component.get()))
            if (const RemoteCall* call = behaviour->FindCall(callId)) {
                entry = {netId, callId, component.get(),
                         static_cast<std::size_t>(call - behaviour->KeyedCalls().data())};
                return call;
            }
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
