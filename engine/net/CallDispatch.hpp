#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/ConnectionId.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"

namespace engine {

class NetworkIdentity;

enum class DispatchResult {
    Done,       // the call was carried out
    Refused,    // a well-formed call the receiver will not carry out (not the owner)
    Malformed,  // unknown call, wrong kind or role, arguments that did not decode
};

struct RemoteCall;

// The call keyed `callId` among the components of `identity`'s object; null when none.
const RemoteCall* FindObjectCall(NetworkIdentity& identity, std::uint32_t callId);

// Carries out one incoming remote call on `identity`'s object. `sender` is the connection a
// command came from (server); clients pass kNoConnection.
DispatchResult DispatchCall(NetworkIdentity& identity, MessageType type, std::uint32_t callId,
                            NetReader& arguments, ConnectionId sender);
// The same for a call already found (null: unknown).
DispatchResult DispatchCall(NetworkIdentity& identity, const RemoteCall* call, MessageType type,
                            NetReader& arguments, ConnectionId sender);

// Writes the message of one outgoing remote call into `message`: its type, the object, the
// call's key, then the arguments as the sender wrote them.
void EncodeCall(NetWriter& message, MessageType type, std::uint32_t netId, std::uint32_t callId,
                const NetWriter& arguments);

}  // namespace engine
