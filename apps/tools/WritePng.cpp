/*
 * Encodes the pixels into memory with stb_image_write and hands the finished PNG to
 * WriteFileBytes, so a failed encoding doesn't touch the file.
 */
#include "apps/tools/WritePng.hpp"

#include <stb_image_write.h>

#include <stdexcept>

#include "apps/tools/WriteFileBytes.hpp"

namespace game {

void WritePng(const std::filesystem::path& file, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> png;
    // The callback is a plain function pointer and can't capture, so the vector travels as its
    // context. Rows are packed: 4 RGB pixels give a stride of 12 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &png, width, height, channels, pixels.data(), width * channels);
    if (png.empty()) throw std::runtime_error("cannot encode " + file.string());
    WriteFileBytes(file, png.data(), png.size());
}

}  // namespace game
