#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include <stb_image.h>

#include "engine/core/Math.hpp"

namespace engine::test {

// A screenshot read back as 8-bit RGB, for tests that look at what was drawn.
struct PngImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Empty (width 0) when the file cannot be read.
    static PngImage Load(const std::filesystem::path& file) {
        PngImage image;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
        if (data) {
            image.rgb.assign(data, data + std::size_t(image.width) * std::size_t(image.height) * 3);
            stbi_image_free(data);
        }
        return image;
    }
    // Window coordinates: origin top-left.
    Vec3 At(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
};

}  // namespace engine::test
