#pragma once

#include <cstdint>

#include "engine/net/ConnectionId.hpp"

namespace engine {

// A connection and its place in the server's table of open connections, for a sender that
// reaches the same connections often (the pose relay) and finds each one without a search. A
// later connection takes the place over once this one closes; the id tells them apart.
struct ConnectionSlot {
    ConnectionId id = kNoConnection;
    std::uint32_t index = 0;
};

}  // namespace engine
