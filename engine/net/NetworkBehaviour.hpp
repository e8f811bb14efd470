#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/CallBudget.hpp"
#include "engine/net/Channel.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/ConnectionSlot.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/PooledWriter.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"

namespace engine {

class NetworkIdentity;

// Base of game components with remote calls. A component declares each call once, binding a
// member function whose parameters are the call's arguments in wire order:
//
//   Door() {
//       RegisterCommand("CmdOpen", &Door::CmdOpen, CallBudget::Calls(5, 10));
//       RegisterTargetRpc("TargetOpened", &Door::TargetOpened);
//   }
//
// Every command declares its budget: how often one connection may have it carried out
// (CallBudget; the server drops what goes beyond it).
//
// and sends it through the same member function, with arguments checked at compile time:
//
//   SendCommand(&Door::CmdOpen, code);
//   SendTarget(connection, &Door::TargetOpened, true);
//
// A call is keyed on the wire by its component type and name, and by the component's place
// among the object's components of that type when there are several. Every parameter type needs a
// NetCodec (the plain values are built in; the game adds its records). The component sits on
// the object that carries the NetworkIdentity. Handlers run only for messages that decoded
// completely; commands only when they came from the object's owner.
class NetworkBehaviour : public Component {
public:
    NetworkIdentity* NetIdentity() const;
    std::uint32_t NetId() const;
    bool IsServer() const;
    bool IsClient() const;
    bool IsOwned() const;
    ConnectionId OwnerConnection() const;

    const RemoteCall* FindCall(std::uint32_t id) const;
    const std::vector<RemoteCall>& Calls() const { return calls; }
    // The same, keyed for this component's place on its object (it must be on one).
    const std::vector<RemoteCall>& KeyedCalls() const;

protected:
    template <class C, class... P>
    void RegisterCommand(std::string name, void (C::*method)(P...), CallBudget budget,
                         Channel channel = Channel::Reliable) {
        Register(CallKind::Command, std::move(name), method, channel, budget);
    }
    template <class C, class... P>
    void RegisterTargetRpc(std::string name, void (C::*method)(P...),
                           Channel channel = Channel::Reliable) {
        Register(CallKind::TargetRpc, std::move(name), method, channel, {});
    }
    template <class C, class... P>
    void RegisterClientRpc(std::string name, void (C::*method)(P...),
                           Channel channel = Channel::Reliable) {
        Register(CallKind::ClientRpc, std::move(name), method, channel, {});
    }

    // Owning client -> server. False (and a log line) when it was not sent.
    template <class C, class... P, class... A>
    bool SendCommand(void (C::*method)(P...), A&&... args) {
        PooledWriter writer;
        const RemoteCall* call =
            Prepare(CallKind::Command, method, *writer, std::forward<A>(args)...);
        return call && DeliverCommand(*call, *writer);
    }
    // Server -> one connection.
    template <class C, class... P, class... A>
    bool SendTarget(ConnectionId connection, void (C::*method)(P...), A&&... args) {
        PooledWriter writer;
        const RemoteCall* call =
            Prepare(CallKind::TargetRpc, method, *writer, std::forward<A>(args)...);
        return call && DeliverTarget(connection, *call, *writer);
    }
    // Server -> the connection that owns this object.
    template <class C, class... P, class... A>
    bool SendTarget(void (C::*method)(P...), A&&... args) {
        return SendTarget(OwnerConnection(), method, std::forward<A>(args)...);
    }
    // Server -> every client, the owner included.
    template <class C, class... P, class... A>
    bool SendRpc(void (C::*method)(P...), A&&... args) {
        PooledWriter writer;
        const RemoteCall* call =
            Prepare(CallKind::ClientRpc, method, *writer, std::forward<A>(args)...);
        return call && DeliverRpc(*call, *writer);
    }
    // Server -> the given connections, encoded once.
    template <class C, class... P, class... A>
    bool SendRpcTo(std::span<const ConnectionId> connections, void (C::*method)(P...),
                   A&&... args) {
        PooledWriter writer;
        const RemoteCall* call =
            Prepare(CallKind::ClientRpc, method, *writer, std::forward<A>(args)...);
        return call && DeliverRpcTo(connections, *call, *writer);
    }
    // The same, to connections found through NetworkServer::SlotOf.
    template <class C, class... P, class... A>
    bool SendRpcTo(std::span<const ConnectionSlot> connections, void (C::*method)(P...),
                   A&&... args) {
        PooledWriter writer;
        const RemoteCall* call =
            Prepare(CallKind::ClientRpc, method, *writer, std::forward<A>(args)...);
        return call && DeliverRpcTo(connections, *call, *writer);
    }

private:
    template <class C, class... P>
    void Register(CallKind kind, std::string name, void (C::*method)(P...), Channel channel,
                  CallBudget budget);

    template <class C, class... P, class... A>
    const RemoteCall* Prepare(CallKind kind, void (C::*method)(P...), NetWriter& writer,
                              A&&... args);

    template <class T, class A>
    static void WriteArgument(NetWriter& writer, A&& value) {
        if constexpr (std::is_same_v<std::decay_t<A>, T>)
            NetCodec<T>::Write(writer, value);
        else
            NetCodec<T>::Write(writer, T(std::forward<A>(value)));
    }

    void AddCall(RemoteCall call);
    // The place of this component among its object's components of the same type.
    int InstanceIndex() const;
    // Re-keys the calls when that place changed (they are declared before the component
    // joins its object).
    void KeepKeysCurrent() const;
    void NotRegistered(const std::string& typeName) const;
    bool DeliverCommand(const RemoteCall& call, const NetWriter& args);
    // The checks of both server sends; false (and a log line) when the call cannot go.
    bool ServerCanSend(const RemoteCall& call, const NetWriter& args) const;
    bool DeliverTarget(ConnectionId connection, const RemoteCall& call, const NetWriter& args);
    bool DeliverRpc(const RemoteCall& call, const NetWriter& args);
    bool DeliverRpcTo(std::span<const ConnectionId> connections, const RemoteCall& call,
                      const NetWriter& args);
    bool DeliverRpcTo(std::span<const ConnectionSlot> connections, const RemoteCall& call,
                      const NetWriter& args);

    mutable std::vector<RemoteCall> calls;
    mutable int keyedInstance = 0;
    // The object's identity, found once: every call and role check asks for it.
    mutable Ref<NetworkIdentity> knownIdentity;
};

template <class C, class... P>
void NetworkBehaviour::Register(CallKind kind, std::string name, void (C::*method)(P...),
                                Channel channel, CallBudget budget) {
    static_assert(std::is_base_of_v<NetworkBehaviour, C>,
                  "remote calls bind member functions of the component itself");
    using Method = void (C::*)(P...);
    RemoteCall call;
    call.kind = kind;
    call.id = RemoteCallId(TypeName<C>(), name);
    call.name = std::move(name);
    call.channel = channel;
    call.budget = budget;
    call.component = &TypeName<C>();
    call.parameterTypes = &WireTypeNames<std::decay_t<P>...>;
    call.methodType = &typeid(Method);
    call.method = std::make_shared<const Method>(method);
    C* self = static_cast<C*>(this);
    call.invoke = [self, method](NetReader& reader) {
        // Braced initialisation reads the arguments in parameter order.
        std::tuple<std::decay_t<P>...> arguments{NetCodec<std::decay_t<P>>::Read(reader)...};
        if (reader.Failed() || !reader.AtEnd()) return false;
        std::apply([&](auto&... values) { (self->*method)(values...); }, arguments);
        return true;
    };
    AddCall(std::move(call));
}

template <class C, class... P, class... A>
const RemoteCall* NetworkBehaviour::Prepare(CallKind kind, void (C::*method)(P...),
                                            NetWriter& writer, A&&... args) {
    static_assert(sizeof...(P) == sizeof...(A), "a remote call takes all of its arguments");
    static_assert((std::is_convertible_v<A&&, std::decay_t<P>> && ...),
                  "an argument does not convert to the call's parameter type");
    using Method = void (C::*)(P...);
    KeepKeysCurrent();
    for (const RemoteCall& call : calls) {
        if (call.kind != kind || *call.methodType != typeid(Method)) continue;
        if (*static_cast<const Method*>(call.method.get()) != method) continue;
        (WriteArgument<std::decay_t<P>>(writer, std::forward<A>(args)), ...);
        return &call;
    }
    NotRegistered(TypeName<C>());
    return nullptr;
}

}  // namespace engine
