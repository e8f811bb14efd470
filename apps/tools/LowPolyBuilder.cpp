/*
 * Appends flat-shaded solids to one mesh, so several calls on the same builder give one combined
 * result. Each shape method works out corner positions and passes its faces to Triangle together
 * with a point inside the solid; Triangle settles winding, normal and colour, so the shape code
 * may list corners in either direction. The random state is shared by all shapes and advances with
 * each draw, so a mesh is reproduced only by the same seed and the same calls in the same order.
 */
#include "apps/tools/LowPolyBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace game {

namespace {

using engine::Vec3;
constexpr float kPi = 3.14159265358979f;

}  // namespace

// The state must not be zero: the shifts and xors map zero to itself, so each draw would then be
// 0.
float LowPolyBuilder::Random() {
    // xorshift32: the same seed always builds the same mesh.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding can't
    // reach 1.
    return float(seed >> 8) / float(1 << 24);
}

// Only darkens: an amount of 0.08 gives factors from just above 0.92 up to 1. Each call also uses
// up a draw, which shifts the jitter and shades of whatever is built next.
float LowPolyBuilder::Shade(float amount) {
    return 1 - amount * Random();
}

void LowPolyBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, engine::Color color, Vec3 inside) {
    Vec3 n = glm::cross(b - a, c - a);
    // A sliver with no area has no direction to normalize. It is dropped before a shade is drawn,
    // so it doesn't advance the random state.
    if (glm::length(n) < 1e-8f) return;
    n = glm::normalize(n);
    // The normal must point the same way as the line from the inside point to the face's centroid.
    // If it doesn't, swapping two corners reverses the winding and the negation keeps the normal
    // in step with it.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const float s = Shade(0.08f);
    engine::Color shaded{color.r * s, color.g * s, color.b * s, 1};
    auto i0 = mesh.Add(a, n, {0, 0}), i1 = mesh.Add(b, n, {1, 0}), i2 = mesh.Add(c, n, {0, 1});
    // One colour per corner just added, so the colour list stays parallel to the vertices. The
    // alpha of the given colour is replaced by 1.
    for (int k = 0; k < 3; ++k) mesh.colors.push_back(shaded);
    mesh.AddTriangle(i0, i1, i2);
}

void LowPolyBuilder::Blob(Vec3 centre, Vec3 scale, int levels, float jitter, engine::Color color,
                          float flattenBelow) {
    // The golden ratio places the twelve corners of a regular icosahedron; normalizing puts them
    // on the unit sphere.
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : points) p = glm::normalize(p);
    std::vector<std::array<int, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each level splits a face into four, so there are 20 × 4^levels faces: 320 for two levels.
    // Zero levels keep the plain icosahedron.
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            // Ordering the pair makes both faces that share an edge find the same midpoint.
            // Separate copies would be jittered apart later and open a crack.
            std::pair<int, int> key{std::min(a, b), std::max(a, b)};
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            points.push_back(glm::normalize(points[std::size_t(a)] + points[std::size_t(b)]));
            return middles[key] = int(points.size()) - 1;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& face : faces) {
            const int a = face[0], b = face[1], c = face[2];
            int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            finer.push_back({a, ab, ca});
            finer.push_back({b, bc, ab});
            finer.push_back({c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    std::vector<Vec3> placed;
    for (const Vec3& p : points) {
        // The factor runs from 1 - jitter to just under 1 + jitter, drawn once per shared point so
        // that neighbouring faces stay joined.
        Vec3 q = p * (1 + jitter * (2 * Random() - 1));
        // The cut is measured on the unit sphere, before scaling, and -1 turns it off. The half
        // below makes `scale` the full width: with scale.y 2 and a cut at -0.3, the flat underside
        // lies 0.3 below the centre.
        if (flattenBelow > -1 && q.y < flattenBelow) q.y = flattenBelow;
        placed.push_back(centre + q * scale * 0.5f);
    }
    for (const auto& face : faces)
        Triangle(placed[std::size_t(face[0])], placed[std::size_t(face[1])],
                 placed[std::size_t(face[2])], color, centre);
}

// Only the top ring turns by `twist`. A top radius of 0 makes t0 and t1 coincide, and Triangle
// then drops the empty half of each side and the top cap.
void LowPolyBuilder::Frustum(float bottom, float top, float bottomRadius, float topRadius,
                             int sides, engine::Color color, float twist) {
    const Vec3 inside{0, (bottom + top) / 2, 0};
    auto corner = [&](int i, float y, float r, float turn) {
        float angle = 2 * kPi * float(i) / float(sides) + turn;
        return Vec3(r * std::cos(angle), y, r * std::sin(angle));
    };
    for (int i = 0; i < sides; ++i) {
        Vec3 b0 = corner(i, bottom, bottomRadius, 0), b1 = corner(i + 1, bottom, bottomRadius, 0);
        Vec3 t0 = corner(i, top, topRadius, twist), t1 = corner(i + 1, top, topRadius, twist);
        Triangle(b0, b1, t1, color, inside);
        Triangle(b0, t1, t0, color, inside);
        Triangle(Vec3(0, bottom, 0), b0, b1, color, inside);
        Triangle(Vec3(0, top, 0), t0, t1, color, inside);
    }
}

void LowPolyBuilder::Cone(float bottom, float top, float radius, int sides, engine::Color color,
                          float twist) {
    // A quarter of the way up the axis is inside the cone for any radius, so both the slanted
    // sides and the base turn outwards from it.
    const Vec3 apex{0, top, 0}, inside{0, bottom + (top - bottom) / 4, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * float(i) / float(sides) + twist;
        float a1 = 2 * kPi * float(i + 1) / float(sides) + twist;
        Vec3 p0{radius * std::cos(a0), bottom, radius * std::sin(a0)};
        Vec3 p1{radius * std::cos(a1), bottom, radius * std::sin(a1)};
        Triangle(p0, p1, apex, color, inside);
        Triangle(Vec3(0, bottom, 0), p0, p1, color, inside);
    }
}

void LowPolyBuilder::Crystal(Vec3 base, Vec3 axis, float length, float radius,
                             engine::Color color) {
    axis = glm::normalize(axis);
    // The helper direction must not be parallel to the axis, or the cross product would vanish and
    // its normalization fail. An upright axis (0, 1, 0) therefore takes x as helper and gets side
    // (0, 0, -1).
    Vec3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    Vec3 other = glm::cross(axis, side);
    // The widest ring sits at 40% of the length, so a crystal of length 5 spreads up to 2 and then
    // narrows over the remaining 3.
    Vec3 tip = base + axis * length, centre = base + axis * (length * 0.4f);
    std::array<Vec3, 4> ring;
    for (int i = 0; i < 4; ++i) {
        float angle = kPi / 2 * float(i);
        ring[std::size_t(i)] = centre + (side * std::cos(angle) + other * std::sin(angle)) * radius;
    }
    for (int i = 0; i < 4; ++i) {
        Vec3 a = ring[std::size_t(i)], b = ring[std::size_t((i + 1) % 4)];
        Triangle(a, b, tip, color, centre);
        Triangle(a, b, base, color, centre);
    }
}

}  // namespace game
