#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The keys of the 2D textures the data folder ships (<key>.png under present/textures), so that
// a load by key can answer whether it succeeded without a window; the renderer reads the files.
class TextureLibrary {
public:
    void LoadFolder(const std::filesystem::path& folder);
    void Add(std::string key) { keys.insert(std::move(key)); }
    bool Contains(std::string_view key) const { return keys.find(key) != keys.end(); }

private:
    std::set<std::string, std::less<>> keys;
};

}  // namespace engine
