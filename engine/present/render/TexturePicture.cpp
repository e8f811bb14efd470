/*
 * Turns PNG or JPEG bytes into RGBA pixels with stb_image. The cheap tests on signature, length
 * and header size come first, so the full decode runs only on files that passed them.
 */
#include "engine/present/render/TexturePicture.hpp"

#include <stb_image.h>

#include <climits>

namespace engine {

namespace {
bool StartsWith(std::string_view file, std::string_view magic) {
    // A file shorter than the signature yields a shorter substr and compares unequal.
    return file.substr(0, magic.size()) == magic;
}
}  // namespace

std::optional<TexturePicture> TexturePicture::Decode(std::string_view file, int maxSide) {
    using namespace std::string_view_literals;
    if (!StartsWith(file, "\x89PNG\r\n\x1a\n"sv) && !StartsWith(file, "\xFF\xD8\xFF"sv))
        return std::nullopt;
    // stb_image takes the length as an int, so a longer file could not be passed on intact.
    if (file.size() > INT_MAX) return std::nullopt;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(file.size());
    int width = 0, height = 0, channels = 0;
    // The size from the header first: a small file may claim a huge picture.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels) || width < 1 ||
        height < 1 || width > maxSide || height > maxSide)
        return std::nullopt;
    // The last argument asks for four channels whatever the file holds, so a 2 x 3 picture has 24
    // bytes to copy.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    TexturePicture picture;
    // The decode wrote both sizes again, so they are tested again before they set the copy's
    // length.
    if (width >= 1 && height >= 1 && width <= maxSide && height <= maxSide) {
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    }
    stbi_image_free(pixels);
    if (picture.rgba.empty()) return std::nullopt;
    return picture;
}

}  // namespace engine
