#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A 2D texture made while the program runs rather than shipped: RGBA pixels, the top row first.
struct TexturePicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Counts the pictures a library was given, so that a replaced one is uploaded again.
    std::uint64_t version = 0;

    // A PNG or JPEG file's picture when it is at most `maxSide` pixels a side; nothing for any
    // other content, which is never handed to a decoder.
    static std::optional<TexturePicture> Decode(std::string_view file, int maxSide);
};

}  // namespace engine
