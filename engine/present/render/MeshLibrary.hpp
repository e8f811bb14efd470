#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/present/render/Mesh.hpp"

namespace engine {

// Meshes by name: the primitives ("box", "plane", "quad", "cylinder", "sphere", "capsule",
// "wedge"), the authored ones of the data folder, and any that game code adds.
class MeshLibrary {
public:
    MeshLibrary();
    // Null for an unknown name.
    std::shared_ptr<const Mesh> Find(std::string_view name) const;
    void Add(std::string name, std::shared_ptr<const Mesh> mesh);
    // Adds every <name>.mesh file of `folder` (see MeshFile) under its name; throws
    // std::runtime_error for a file that cannot be read.
    void LoadFolder(const std::filesystem::path& folder);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
};

}  // namespace engine
