#pragma once

#include <cstdint>
#include <vector>

#include "engine/present/render/Mesh.hpp"

namespace game {

// Builds faceted low-poly meshes: every triangle gets its own corners and its face's normal,
// turned to face away from a centre, so that shapes read as cut facets under the sun.
// Deterministic: the jitter comes from a seeded hash, never from a clock.
class LowPolyBuilder {
public:
    explicit LowPolyBuilder(std::uint32_t seed) : seed(seed) {}

    // A triangle whose outside looks away from `inside`.
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color,
                  engine::Vec3 inside);
    // An icosahedron subdivided `levels` times, each corner pushed out or in by up to
    // `jitter` of the radius, scaled by `scale` and moved to `centre`.
    void Blob(engine::Vec3 centre, engine::Vec3 scale, int levels, float jitter,
              engine::Color color, float flattenBelow = -1);
    // A prism or frustum around y from `bottom` to `top` with `sides` sides.
    void Frustum(float bottom, float top, float bottomRadius, float topRadius, int sides,
                 engine::Color color, float twist = 0);
    // A cone around y from `bottom` to the apex at `top`.
    void Cone(float bottom, float top, float radius, int sides, engine::Color color,
              float twist = 0);
    // A pointed crystal from `base` along `axis`.
    void Crystal(engine::Vec3 base, engine::Vec3 axis, float length, float radius,
                 engine::Color color);

    // Per-corner brightness variation of up to `amount`, from the hash.
    float Shade(float amount);
    const engine::Mesh& Result() const { return mesh; }

private:
    float Random();  // in [0, 1)

    std::uint32_t seed;
    engine::Mesh mesh;
};

}  // namespace game
