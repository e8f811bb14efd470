#pragma once

#include <cstdint>

namespace engine {

// Every remote call travels reliable and ordered; pose updates may go unreliable.
enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr int kChannelCount = 2;

}  // namespace engine
