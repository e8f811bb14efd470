#pragma once

#include <cstddef>

namespace engine {

// Hard limits of the wire form: both the writer and the reader refuse anything larger.
inline constexpr std::size_t kMaxTextBytes = 65534;
inline constexpr std::size_t kMaxListElements = 16777216;

}  // namespace engine
