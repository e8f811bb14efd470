#pragma once

#include <string>

namespace backend {

// `text` with every byte outside the unreserved set (ASCII letters, digits, "-_.~") as %XX,
// for a path segment or a query value.
std::string PercentEncoded(const std::string& text);

}  // namespace backend
