#pragma once

#include <cstdint>

namespace engine {

// The first byte of every message of the layer.
//   Hello      client -> server: build version, data table hash, sign-in token (texts)
//   Welcome    server -> client: the connection id (uint32)
//   Refused    server -> client: the reason (text); the server closes the connection
//   Spawn      server -> client: net id, asset key, scene id, owned flag, position, rotation
//   Destroy    server -> client: net id
//   Owner      server -> client: net id, owned flag
//   Command    client -> server: net id, call id, the call's arguments
//   ClientCall server -> client: net id, call id, the call's arguments
enum class MessageType : std::uint8_t {
    Hello = 1,
    Welcome,
    Refused,
    Spawn,
    Destroy,
    Owner,
    Command,
    ClientCall,
};

}  // namespace engine
