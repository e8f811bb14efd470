#pragma once

#include "engine/net/ConnectionId.hpp"

namespace engine {

struct SpawnOptions {
    ConnectionId owner = kNoConnection;
    // Hidden objects get a network id and can be looked up, but the layer never shows them to
    // clients: the game's world streaming does.
    bool hidden = false;
};

}  // namespace engine
