/*
 * Appends vertices and triangles to parallel arrays; the returned indices are what the triangle
 * calls expect.
 */
#include "engine/present/render/Mesh.hpp"

namespace engine {

std::uint32_t Mesh::Add(Vec3 position, Vec3 normal, Vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return std::uint32_t(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Splits along the a-c diagonal, so corners must be given in order around the quad.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
