#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/net/CallBudget.hpp"
#include "engine/net/Channel.hpp"
#include "engine/net/NetReader.hpp"

namespace engine {

enum class CallKind : std::uint8_t {
    Command,    // owning client -> server
    TargetRpc,  // server -> one connection
    ClientRpc,  // server -> every client
};

// One remote call a component declared: its key on the wire and how to carry it out.
struct RemoteCall {
    CallKind kind = CallKind::Command;
    std::string name;      // "CmdStart"
    std::uint32_t id = 0;  // the wire key for the component instance that holds it
    Channel channel = Channel::Reliable;
    CallBudget budget;  // commands: how often one connection may have it carried out
    // For the protocol listing: the declaring component's type and the parameters' wire types.
    const std::string* component = nullptr;
    std::vector<std::string> (*parameterTypes)() = nullptr;
    // Reads the arguments and, when all of them arrived whole, runs the handler; false for a
    // malformed message (the handler is not run).
    std::function<bool(NetReader&)> invoke;
    // The bound member function, to find the call again when sending.
    const std::type_info* methodType = nullptr;
    std::shared_ptr<const void> method;
};

// The wire key of a call: FNV-1a of "<component type>.<call name>", so that two components may
// have calls of the same name. The second and later components of one type on an object
// (`instance` 1, 2, ...) add "#<instance>", so that each has keys of its own.
std::uint32_t RemoteCallId(std::string_view typeName, std::string_view callName, int instance = 0);

}  // namespace engine
