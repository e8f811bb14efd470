#include "engine/present/render/MeshLibrary.hpp"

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

void MeshLibrary::Add(std::string name, std::shared_ptr<const Mesh> mesh) {
    meshes[std::move(name)] = std::move(mesh);
}

}  // namespace engine
