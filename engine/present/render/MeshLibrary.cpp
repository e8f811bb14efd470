/*
 * Keeps shared meshes by name, starting with the built-in shapes. Loading a folder parses its mesh
 * files and stores them through the same `Add`, so a file named after a built-in shape replaces
 * it.
 */
#include "engine/present/render/MeshLibrary.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/ReadFileText.hpp"
#include "engine/present/render/MeshFile.hpp"
#include "engine/present/render/Primitives.hpp"

namespace engine {

MeshLibrary::MeshLibrary() {
    Add("box", std::make_shared<Mesh>(primitives::Box()));
    Add("plane", std::make_shared<Mesh>(primitives::Plane()));
    Add("quad", std::make_shared<Mesh>(primitives::Quad()));
    Add("cylinder", std::make_shared<Mesh>(primitives::Cylinder()));
    Add("sphere", std::make_shared<Mesh>(primitives::Sphere()));
    Add("capsule", std::make_shared<Mesh>(primitives::Capsule()));
    Add("wedge", std::make_shared<Mesh>(primitives::Wedge()));
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) const {
    auto found = meshes.find(name);
    return found == meshes.end() ? nullptr : found->second;
}

void MeshLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".mesh")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the load order, and which bad file is reported
    // first, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto text = ReadFileText(file);
        if (!text) throw std::runtime_error("cannot read " + file.string());
        const std::string name = file.stem().string();
        // The stem serves as both the lookup name and the name in parse errors. Meshes added
        // before a throw stay.
        Add(name, std::make_shared<Mesh>(MeshFile::Parse(*text, name)));
    }
}

void MeshLibrary::Add(std::string name, std::shared_ptr<const Mesh> mesh) {
    // Replaces an existing entry; whoever still holds the old mesh's pointer keeps it alive.
    meshes[std::move(name)] = std::move(mesh);
}

}  // namespace engine
