/*
 * Builds low-poly meshes in code and hands them out by name. All() calls one function per entry;
 * apart from the grass, which fills its mesh directly, each creates its own LowPolyBuilder with a
 * fixed seed, adds shapes to it and returns the result, so no state passes from one mesh to the
 * next. Colours are white or plain greys, which leaves the hue to whatever tints them.
 */
#include "apps/tools/MeshSet.hpp"

#include <cmath>

#include "apps/tools/LowPolyBuilder.hpp"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kLight{1, 1, 1, 1};
constexpr float kPi = 3.14159265358979f;

engine::Mesh Trunk() {
    LowPolyBuilder b(11);
    b.Frustum(-1, 1, 0.5f, 0.3f, 7, kLight, 0.15f);
    return b.Result();
}

// The three tiers overlap so that no gap shows between them: the second starts at -0.25, below the
// first one's top at -0.02, and the third at 0, below the second's top at 0.25. Together they span
// -0.5 to 0.5.
engine::Mesh ConiferCrown() {
    LowPolyBuilder b(12);
    b.Cone(-0.5f, -0.02f, 0.5f, 8, kLight);
    b.Cone(-0.25f, 0.25f, 0.4f, 8, {0.94f, 0.94f, 0.94f, 1}, 0.3f);
    b.Cone(0.0f, 0.5f, 0.28f, 7, {0.9f, 0.9f, 0.9f, 1}, 0.6f);
    return b.Result();
}

engine::Mesh BroadleafCrown() {
    LowPolyBuilder b(13);
    b.Blob({0, 0.02f, 0}, Vec3(0.86f), 1, 0.1f, kLight);
    b.Blob({0.2f, -0.12f, 0.1f}, Vec3(0.5f), 0, 0.15f, {0.93f, 0.93f, 0.93f, 1});
    b.Blob({-0.18f, -0.1f, -0.14f}, Vec3(0.5f), 0, 0.15f, {0.9f, 0.9f, 0.9f, 1});
    return b.Result();
}

engine::Mesh Rock(std::uint32_t seed, Color color) {
    LowPolyBuilder b(seed);
    b.Blob({0, 0, 0}, Vec3(0.95f), 1, 0.16f, color, -0.55f);
    return b.Result();
}

// A darker rock with light crystals breaking out of it, which the ore's tint colours.
engine::Mesh OreRock() {
    LowPolyBuilder b(15);
    b.Blob({0, 0, 0}, Vec3(0.9f), 1, 0.16f, {0.62f, 0.62f, 0.62f, 1}, -0.55f);
    for (int i = 0; i < 6; ++i) {
        // The crystals sit 60 degrees apart, with odd ones turned a further 0.4 radians so the
        // ring looks less regular. The upward part of the direction cycles through 0.55, 0.8 and
        // 1.05, so crystal 1 starts at height 0.8 * 0.25 = 0.2.
        float angle = 2 * kPi * float(i) / 6 + 0.4f * float(i % 2);
        Vec3 out{std::cos(angle), 0.55f + 0.25f * float(i % 3), std::sin(angle)};
        b.Crystal(out * Vec3(0.3f, 0.25f, 0.3f), out, 0.28f, 0.07f, kLight);
    }
    return b.Result();
}

engine::Mesh Bush() {
    LowPolyBuilder b(16);
    b.Blob({0, 0.42f, 0}, Vec3(0.95f, 0.8f, 0.95f), 1, 0.14f, kLight, -0.8f);
    b.Blob({0.35f, 0.3f, 0.15f}, Vec3(0.6f), 0, 0.18f, {0.92f, 0.92f, 0.92f, 1});
    b.Blob({-0.3f, 0.28f, -0.2f}, Vec3(0.65f), 0, 0.18f, {0.88f, 0.88f, 0.88f, 1});
    b.Blob({0.05f, 0.3f, -0.38f}, Vec3(0.55f), 0, 0.18f, {0.95f, 0.95f, 0.95f, 1});
    return b.Result();
}

engine::Mesh Torso() {
    LowPolyBuilder b(17);
    b.Frustum(-0.5f, 0.5f, 0.5f, 0.56f, 8, kLight, kPi / 8);
    return b.Result();
}

engine::Mesh Limb() {
    LowPolyBuilder b(18);
    b.Frustum(-0.5f, 0.5f, 0.5f, 0.62f, 6, kLight, kPi / 6);
    return b.Result();
}

engine::Mesh Head() {
    LowPolyBuilder b(19);
    b.Blob({0, 0, 0}, Vec3(1), 1, 0.03f, kLight);
    return b.Result();
}

// Three upright quads crossed at 60 degrees, seen from both sides, darker at the roots: a
// clump that reads as grass from every direction at two triangles per side.
engine::Mesh GrassClump() {
    engine::Mesh mesh;
    constexpr float halfWidth = 0.5f;
    constexpr float height = 0.7f;
    constexpr Color root{0.7f, 0.7f, 0.7f, 1};
    for (int i = 0; i < 3; ++i) {
        // The angles are 0, 60 and 120 degrees; a step to 180 would lie on the first quad again.
        float angle = kPi * float(i) / 3;
        Vec3 along{std::cos(angle) * halfWidth, 0, std::sin(angle) * halfWidth};
        Vec3 normal = glm::normalize(glm::cross(along, Vec3(0, 1, 0)));
        for (float side : {1.0f, -1.0f}) {
            Vec3 n = normal * side;
            // Each side gets its own four vertices, since the two sides need opposite normals.
            auto a = mesh.Add(-along, n, {0, 0});
            auto b = mesh.Add(along, n, {1, 0});
            auto c = mesh.Add(along + Vec3(0, height, 0), n, {1, 1});
            auto d = mesh.Add(-along + Vec3(0, height, 0), n, {0, 1});
            // One colour per vertex, in the order of the four Add calls above: the two bottom
            // corners dark, the two top ones light.
            mesh.colors.insert(mesh.colors.end(), {root, root, kLight, kLight});
            // The back side runs through its corners in reverse, so that its winding agrees with
            // its flipped normal.
            if (side > 0)
                mesh.AddQuad(a, b, c, d);
            else
                mesh.AddQuad(a, d, c, b);
        }
    }
    return mesh;
}

}  // namespace

std::vector<MeshSet::Entry> MeshSet::All() {
    return {
        {"trunk", Trunk()},
        {"crown_conifer", ConiferCrown()},
        {"crown_broadleaf", BroadleafCrown()},
        {"rock", Rock(14, kLight)},
        {"ore_rock", OreRock()},
        {"bush", Bush()},
        {"torso", Torso()},
        {"limb", Limb()},
        {"head", Head()},
        {"grass_clump", GrassClump()},
    };
}

}  // namespace game
