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

    float At(int x, int z) const;
    // Bilinear height at a point of the tile (clamped to its edges).
    float Sample(float x, float z) const;
    Vec3 Normal(int x, int z) const;
    // A lit mesh, tinted by slope (flat ground green, steep ground rock grey).
    Mesh BuildMesh() const;
};

}  // namespace engine
