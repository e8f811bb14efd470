#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/present/render/Material.hpp"

namespace engine {

// Materials by asset key, authored in present/materials.json:
//   {"materials": {"<key>": {"color": [r, g, b], "texture": "<texture key>"}, ...}}
class MaterialLibrary {
public:
    // Throws std::runtime_error (naming the file and key) for a file that cannot be read.
    void LoadFile(const std::filesystem::path& file);
    void Add(std::string key, Material material) {
        materials[std::move(key)] = std::move(material);
    }
    // Null for an unknown key.
    const Material* Find(std::string_view key) const;

private:
    std::map<std::string, Material, std::less<>> materials;
};

}  // namespace engine
