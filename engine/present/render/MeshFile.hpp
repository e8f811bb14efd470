#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/present/render/Mesh.hpp"

namespace engine {

// The text form of an authored mesh (data/present/meshes/<name>.mesh):
//   farhollow-mesh 1
//   vertices N          then N lines "x y z nx ny nz r g b"
//   triangles M         then M lines "a b c" (vertex indices)
struct MeshFile {
    // Throws std::runtime_error naming `name` and the line for anything else.
    static Mesh Parse(std::string_view text, const std::string& name);
    static std::string Write(const Mesh& mesh);
};

}  // namespace engine
