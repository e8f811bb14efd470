#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// Triangles with normals, texture coordinates and optional vertex colours (white when absent).
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    // Adds a vertex and returns its index.
    std::uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
};

}  // namespace engine
