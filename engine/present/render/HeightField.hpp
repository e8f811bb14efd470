#pragma once

#include <vector>

#include "engine/present/render/Mesh.hpp"

namespace engine {

// A square terrain tile: `resolution` x `resolution` heights (row by row along z, x within a
// row) over `size` x `size` metres, starting at the tile's origin.
struct HeightField {
    int resolution = 2;
    float size = 1;
    std::vector<float> heights;
    // One colour per height sample, in the same order, for ground painted by its authored
    // layers; when there is not one per sample the mesh is tinted by slope instead.
    std::vector<Color> colors;

    float At(int x, int z) const;
    // Bilinear height at a point of the tile (clamped to its edges).
    float Sample(float x, float z) const;
    Vec3 Normal(int x, int z) const;
    // A lit mesh in the sample colours (else tinted by slope: flat ground green, steep ground
    // rock grey).
    Mesh BuildMesh() const;
};

}  // namespace engine
