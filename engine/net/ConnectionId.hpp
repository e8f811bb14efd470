#pragma once

#include <cstdint>

namespace engine {

// A server's number for one client connection: 1 and up, never reused in a run; 0 = none.
using ConnectionId = std::uint32_t;
inline constexpr ConnectionId kNoConnection = 0;

}  // namespace engine
