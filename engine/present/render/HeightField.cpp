/*
 * Answers height queries on a square grid and turns that grid into a renderable mesh. Height reads
 * go through the clamped lookup, so sampling and normals can ask for neighbours past the border
 * without checks of their own. Mesh building takes a position and normal per grid point, picks its
 * colour, then joins neighbouring points with quads.
 */
#include "engine/present/render/HeightField.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Out-of-range coordinates repeat the nearest edge sample, and a sample absent from `heights`
// reads as 0, so an unfilled field is flat.
float HeightField::At(int x, int z) const {
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    std::size_t i = std::size_t(z) * std::size_t(resolution) + std::size_t(x);
    return i < heights.size() ? heights[i] : 0.0f;
}

float HeightField::Sample(float x, float z) const {
    float step = size / float(std::max(1, resolution - 1));
    // Converts metres to grid units: with resolution 5 and size 8 the step is 2, so x = 3 gives
    // 1.5, halfway between columns 1 and 2. At the far edge x0 + 1 clamps back to x0 and the blend
    // changes nothing.
    float fx = std::clamp(x / step, 0.0f, float(resolution - 1));
    float fz = std::clamp(z / step, 0.0f, float(resolution - 1));
    int x0 = int(fx), z0 = int(fz);
    float tx = fx - float(x0), tz = fz - float(z0);
    float a = At(x0, z0) + (At(x0 + 1, z0) - At(x0, z0)) * tx;
    float b = At(x0, z0 + 1) + (At(x0 + 1, z0 + 1) - At(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

Vec3 HeightField::Normal(int x, int z) const {
    float step = size / float(std::max(1, resolution - 1));
    float dx = At(x + 1, z) - At(x - 1, z);
    float dz = At(x, z + 1) - At(x, z - 1);
    // The differences span two grid steps, hence 2 * step as the upward part. It also keeps the
    // vector from being zero on flat ground.
    return glm::normalize(Vec3(-dx, 2 * step, -dz));
}

Mesh HeightField::BuildMesh() const {
    Mesh mesh;
    const int n = std::max(2, resolution);
    float step = size / float(n - 1);
    const Color grass{0.36f, 0.55f, 0.25f, 1}, rock{0.5f, 0.47f, 0.43f, 1};
    // Painting needs exactly one colour per vertex, since the loop indexes `colors` without a
    // bounds check.
    const bool painted = colors.size() == std::size_t(n) * std::size_t(n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            Vec3 normal = Normal(x, z);
            mesh.Add({float(x) * step, At(x, z), float(z) * step}, normal,
                     {float(x) / float(n - 1), float(z) / float(n - 1)});
            if (painted) {
                mesh.colors.push_back(colors[std::size_t(z) * std::size_t(n) + std::size_t(x)]);
                continue;
            }
            // A normal.y of 0.9 or more is pure grass and 0.65 or less pure rock; 0.775 gives t =
            // 0.5, an even mix.
            float t = std::clamp((0.9f - normal.y) * 4, 0.0f, 1.0f);
            mesh.colors.push_back({grass.r + (rock.r - grass.r) * t,
                                   grass.g + (rock.g - grass.g) * t,
                                   grass.b + (rock.b - grass.b) * t, 1});
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            auto a = std::uint32_t(z * n + x);
            auto rowUp = std::uint32_t(n);
            // Going along +z before +x makes the triangles counter-clockwise seen from above,
            // matching the upward normals.
            mesh.AddQuad(a, a + rowUp, a + rowUp + 1, a + 1);
        }
    return mesh;
}

}  // namespace engine
