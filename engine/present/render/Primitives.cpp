/*
 * Builds the basic shapes from a few helpers. Flat-sided shapes are put together from separate
 * faces with one normal each, while round ones sweep a profile around the y axis and then adjust
 * the normals where the exact direction is known. Corner order matters throughout:
 * counter-clockwise seen from outside gives both the normal and the facing.
 */
#include "engine/present/render/Primitives.hpp"

#include <array>
#include <cmath>

namespace engine::primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// A flat face from four corners in counter-clockwise order seen from outside.
void Face(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Taken from the first three corners, so the fourth must lie in the same plane. Each face adds
    // its own vertices, which keeps the edges between faces hard.
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto i0 = mesh.Add(a, n, {0, 0}), i1 = mesh.Add(b, n, {1, 0});
    auto i2 = mesh.Add(c, n, {1, 1}), i3 = mesh.Add(d, n, {0, 1});
    mesh.AddQuad(i0, i1, i2, i3);
}

// Follows the same corner order rule as `Face`, and likewise shares no vertices.
void Triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    mesh.AddTriangle(mesh.Add(a, n, {0, 0}), mesh.Add(b, n, {1, 0}), mesh.Add(c, n, {0.5f, 1}));
}

// A surface of revolution around y from a profile of (radius, height) points, bottom to top.
Mesh Lathe(const std::vector<Vec2>& profile, int segments) {
    Mesh mesh;
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
        // Normals from the profile's slope.
        Vec2 prev = profile[std::size_t(std::max(r - 1, 0))];
        // The neighbour index is clamped at both ends, so the first and last rows use a one-sided
        // slope.
        Vec2 next = profile[std::size_t(std::min(r + 1, rows - 1))];
        Vec2 tangent = next - prev;
        // Turns the tangent a quarter turn to point outward: a wall going straight up, (0, 2),
        // gives (1, 0). Coinciding neighbours have no direction and fall back to straight out.
        Vec2 normal2 =
            glm::length(tangent) > 0 ? glm::normalize(Vec2(tangent.y, -tangent.x)) : Vec2(1, 0);
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam. 24 segments thus make 25 vertices per row.
        for (int s = 0; s <= segments; ++s) {
            float angle = 2 * kPi * float(s) / float(segments);
            float cx = std::cos(angle), sz = std::sin(angle);
            Vec3 p{profile[std::size_t(r)].x * cx, profile[std::size_t(r)].y,
                   profile[std::size_t(r)].x * sz};
            Vec3 n{normal2.x * cx, normal2.y, normal2.x * sz};
            // Dividing by rows - 1 needs a profile of at least two points.
            mesh.Add(p, glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0),
                     {float(s) / float(segments), float(r) / float(rows - 1)});
        }
    }
    const auto stride = std::uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = std::uint32_t(r) * stride + std::uint32_t(s);
            // Going up the profile before going around makes the quads face outward.
            mesh.AddQuad(a, a + stride, a + stride + 1, a + 1);
        }
    return mesh;
}

void Cap(Mesh& mesh, float y, float radius, int segments, bool up) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    auto centre = mesh.Add({0, y, 0}, n, {0.5f, 0.5f});
    // Read after the centre is added, so it is the index of the first rim vertex.
    std::uint32_t first = std::uint32_t(mesh.VertexCount());
    for (int s = 0; s <= segments; ++s) {
        float angle = 2 * kPi * float(s) / float(segments);
        mesh.Add({radius * std::cos(angle), y, radius * std::sin(angle)}, n,
                 {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = first + std::uint32_t(s);
        // Increasing angle runs from +x to +z, which is clockwise seen from above, so the upper
        // cap swaps the two rim corners to face up.
        if (up)
            mesh.AddTriangle(centre, a + 1, a);
        else
            mesh.AddTriangle(centre, a, a + 1);
    }
}

}  // namespace

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    // Side faces start at their lower left corner seen from outside, so u runs right and v runs up
    // on each.
    Face(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    Face(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    Face(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    Face(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    Face(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    Face(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    return m;
}

Mesh Plane() {
    Mesh m;
    Face(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return m;
}

Mesh Quad() {
    Mesh m;
    // Starts at +x, which is the left side for a viewer at -z, so textures are not mirrored.
    Face(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
    return m;
}

Mesh Cylinder(int segments) {
    Mesh m = Lathe({{0.5f, -1}, {0.5f, 1}}, segments);
    // Must come before the caps are added: their normals are vertical, and dropping y would leave
    // zero vectors to normalize.
    for (auto& n : m.normals) n = glm::normalize(Vec3(n.x, 0, n.z));
    Cap(m, 1, 0.5f, segments, true);
    Cap(m, -1, 0.5f, segments, false);
    return m;
}

Mesh Sphere(int rings, int segments) {
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the bottom pole at -90 degrees to the top at +90; 12 rings give 13 rows, 15
        // degrees apart.
        float a = -kPi / 2 + kPi * float(r) / float(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    Mesh m = Lathe(profile, segments);
    // On a sphere about the origin the normal is the direction of the position itself, more exact
    // than the profile's slope.
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        m.normals[i] =
            glm::length(m.positions[i]) > 0 ? glm::normalize(m.positions[i]) : Vec3(0, 1, 0);
    return m;
}

// Stacks two hemisphere profiles centred at heights -0.5 and 0.5. Each includes its widest row,
// and the quads `Lathe` puts between those two rows form the straight side.
Mesh Capsule(int rings, int segments) {
    std::vector<Vec2> profile;
    std::vector<float> centres;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere
        float a = -kPi / 2 + kPi / 2 * float(r) / float(rings);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
        // One entry per profile row, pushed in step with `profile`, so the normal pass can find
        // each row's centre.
        centres.push_back(-0.5f);
    }
    for (int r = 0; r <= rings; ++r) {  // top hemisphere
        float a = kPi / 2 * float(r) / float(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        centres.push_back(0.5f);
    }
    Mesh m = Lathe(profile, segments);
    const std::size_t stride = std::size_t(segments + 1);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // Dividing by the row width gives the row: with 25 vertices a row, vertex 230 is in row 9,
        // the first of the top half for 8 rings, so its centre is at 0.5.
        Vec3 d = m.positions[i] - Vec3(0, centres[i / stride], 0);
        m.normals[i] = glm::length(d) > 0 ? glm::normalize(d) : Vec3(0, 1, 0);
    }
    return m;
}

Mesh Wedge() {
    Mesh m;
    const float h = 0.5f;
    Face(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    Face(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // back wall (+z)
    // Rises from the bottom edge at -z to the top edge at +z, so there is no wall on the -z side.
    Face(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, h}, {h, h, h});    // slope
    // The two sides mirror each other, so their corner orders are opposite to keep both facing
    // outward.
    Triangle(m, {h, -h, -h}, {h, h, h}, {h, -h, h});              // +x side
    Triangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});           // -x side
    return m;
}

}  // namespace engine::primitives
