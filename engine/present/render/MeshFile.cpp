/*
 * Converts meshes to and from a line-based text form. Parsing runs strictly in order: header,
 * vertex count and rows, then triangle count and rows, with each step pulling one line and failing
 * with its number. Writing emits the same order, so its rows line up with what the parser reads.
 */
#include "engine/present/render/MeshFile.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Bounds each declared count to 1,048,576, so a bad number cannot drive a huge loop.
constexpr std::size_t kMaxCount = 1 << 20;

}  // namespace

Mesh MeshFile::Parse(std::string_view text, const std::string& name) {
    std::istringstream in{std::string(text)};
    int line = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error("mesh " + name + ", line " + std::to_string(line) + ": " + what);
    };
    auto next = [&]() {
        std::string row;
        if (!std::getline(in, row)) fail("ends early");
        // Counted only after a successful read, so "ends early" names the last line that existed.
        ++line;
        return std::istringstream(row);
    };
    auto count = [&](const char* word) {
        auto row = next();
        std::string key;
        // Read as signed, so that a negative count is seen as such and refused rather than
        // wrapping to a large one.
        long long n = -1;
        if (!(row >> key >> n) || key != word || n < 0 || std::size_t(n) > kMaxCount)
            fail(std::string("expected '") + word + " COUNT'");
        return std::size_t(n);
    };
    {
        auto row = next();
        std::string magic;
        int version = 0;
        if (!(row >> magic >> version) || magic != "farhollow-mesh" || version != 1)
            fail("not a farhollow-mesh 1 file");
    }
    Mesh mesh;
    const std::size_t vertices = count("vertices");
    for (std::size_t i = 0; i < vertices; ++i) {
        auto row = next();
        Vec3 p, n;
        Color c;
        if (!(row >> p.x >> p.y >> p.z >> n.x >> n.y >> n.z >> c.r >> c.g >> c.b))
            fail("expected 'x y z nx ny nz r g b'");
        // One test covers nine values: a NaN or infinite term keeps the sum from being finite, and
        // opposite infinities add up to NaN.
        if (!std::isfinite(p.x + p.y + p.z + n.x + n.y + n.z + c.r + c.g + c.b))
            fail("a value is not a finite number");
        // The format has no texture coordinates, so they are zero. The colour push after it keeps
        // one colour per vertex.
        mesh.Add(p, n, {0, 0});
        mesh.colors.push_back(c);
    }
    const std::size_t triangles = count("triangles");
    for (std::size_t i = 0; i < triangles; ++i) {
        auto row = next();
        long long a = -1, b = -1, c = -1;
        if (!(row >> a >> b >> c)) fail("expected 'a b c'");
        // Checked while still signed and wide, before the narrowing to 32 bits below.
        for (long long index : {a, b, c})
            if (index < 0 || std::size_t(index) >= vertices) fail("vertex index out of range");
        mesh.AddTriangle(std::uint32_t(a), std::uint32_t(b), std::uint32_t(c));
    }
    return mesh;
}

// Texture coordinates are not written, and positions and normals are rounded to four decimals:
// 1.23456 becomes 1.2346.
std::string MeshFile::Write(const Mesh& mesh) {
    std::string out = "farhollow-mesh 1\nvertices " + std::to_string(mesh.VertexCount()) + "\n";
    char row[160];
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3& n = mesh.normals[i];
        // Vertices without a colour get white, since the parser requires nine values per row.
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        std::snprintf(row, sizeof row, "%.4f %.4f %.4f %.4f %.4f %.4f %.3f %.3f %.3f\n", p.x, p.y,
                      p.z, n.x, n.y, n.z, c.r, c.g, c.b);
        out += row;
    }
    // The division and the loop bound both drop an incomplete last triangle, so count and rows
    // agree: 7 indices give 2 triangles.
    out += "triangles " + std::to_string(mesh.indices.size() / 3) + "\n";
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::snprintf(row, sizeof row, "%u %u %u\n", mesh.indices[i], mesh.indices[i + 1],
                      mesh.indices[i + 2]);
        out += row;
    }
    return out;
}

}  // namespace engine
