#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace backend {

// The first line of a one-line file (a key), without the line end or trailing spaces that
// editors leave; none when the file cannot be opened.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file);

}  // namespace backend
