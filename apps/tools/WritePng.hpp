#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace game {

// Writes 8-bit rows (top first) of `channels` bytes a pixel (3: RGB, 4: RGBA) as a PNG through
// WriteFileBytes; throws std::runtime_error when it cannot.
void WritePng(const std::filesystem::path& file, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels);

}  // namespace game
