#pragma once

#include <cstddef>
#include <filesystem>

namespace game {

// Replaces `file` with `size` bytes from `data` through a temporary file beside it, so that a
// failed write leaves the old file; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::filesystem::path& file, const void* data, std::size_t size);

}  // namespace game
