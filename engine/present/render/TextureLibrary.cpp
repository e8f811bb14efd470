/*
 * Collects texture keys from a folder's PNG names and numbers the pictures made at run time.
 */
#include "engine/present/render/TextureLibrary.hpp"

namespace engine {

void TextureLibrary::LoadFolder(const std::filesystem::path& folder) {
    // Subfolders are not entered, and the key is the name without its extension: "grass.png" gives
    // "grass".
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            Add(entry.path().stem().string());
}

void TextureLibrary::SetPicture(const std::string& key, TexturePicture picture) {
    // One counter serves all keys, so a replacement never repeats an earlier version.
    picture.version = ++pictureCount;
    pictures.insert_or_assign(key, std::move(picture));
}

const TexturePicture* TextureLibrary::Picture(std::string_view key) const {
    auto found = pictures.find(key);
    return found == pictures.end() ? nullptr : &found->second;
}

}  // namespace engine
