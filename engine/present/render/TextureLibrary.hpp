#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/present/render/TexturePicture.hpp"

namespace engine {

// The keys of the 2D textures the data folder ships (<key>.png under present/textures), so that
// a load by key can answer whether it succeeded without a window; the renderer reads the files.
// Pictures made at run time (a downloaded one) are kept here whole, under keys of their own.
class TextureLibrary {
public:
    void LoadFolder(const std::filesystem::path& folder);
    void Add(std::string key) { keys.insert(std::move(key)); }
    bool Contains(std::string_view key) const {
        return keys.find(key) != keys.end() || pictures.find(key) != pictures.end();
    }

    // Replaces any picture under `key`.
    void SetPicture(const std::string& key, TexturePicture picture);
    // The run-time picture under `key`, or null.
    const TexturePicture* Picture(std::string_view key) const;

private:
    std::set<std::string, std::less<>> keys;
    std::map<std::string, TexturePicture, std::less<>> pictures;
    std::uint64_t pictureCount = 0;
};

}  // namespace engine
