#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace game {

// Writes 8-bit RGBA rows (top first) as a PNG through WriteFileBytes; throws
// std::runtime_error when it cannot.
void WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace game
