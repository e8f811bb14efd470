#pragma once

#include <optional>
#include <string>

namespace engine {

// A text that may be absent: the wire form keeps "no text" (length 0) apart from the empty
// text (length 1).
using NetText = std::optional<std::string>;

}  // namespace engine
