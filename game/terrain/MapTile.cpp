/*
 * Holds one square of terrain as two grids, quantised heights and ground layer weights, each with
 * its own resolution. Parse and Serialize convert it to and from a little-endian binary form, and
 * the two must keep the same field order. HeightAt and LayersAt answer for any point on the tile
 * by finding the enclosing cell with Locate and blending its four corners.
 */
#include "game/terrain/MapTile.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/ReadFileText.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
constexpr std::array<std::uint8_t, 4> Magic = {'F', 'H', 'T', 'L'};
constexpr std::uint16_t Version = 1;
// Also keeps the size arithmetic within int: 4097 * 4097 * 4 is 67,141,636.
constexpr int MaxSamples = 4097;

class Writer {
public:
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void F32(float f) {
        auto v = std::bit_cast<std::uint32_t>(f);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    std::vector<std::uint8_t> bytes;
};

// Reads values in sequence, checking the remaining length before each. It refers to the caller's
// bytes and name without copying them, so both must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& name)
        : bytes(bytes), name(name) {}
    std::uint16_t U16(const char* field) {
        Need(2, field);
        // The low byte comes first: 0x34 then 0x12 gives 0x1234.
        auto v = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    float F32(const char* field) {
        Need(4, field);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        float f = std::bit_cast<float>(v);
        if (!std::isfinite(f)) Fail(field, "is not a finite number");
        return f;
    }
    std::uint8_t U8(const char* field) {
        Need(1, field);
        return bytes[at++];
    }
    void Need(std::size_t n, const char* field) const {
        // The position never exceeds the size, so the subtraction cannot wrap.
        if (bytes.size() - at < n) Fail(field, "is cut short");
    }
    [[noreturn]] void Fail(const char* field, const std::string& detail) const {
        throw TableError(name, "", field, detail);
    }
    std::size_t Left() const { return bytes.size() - at; }

private:
    std::span<const std::uint8_t> bytes;
    const std::string& name;
    std::size_t at = 0;
};

float Lerp(float a, float b, float t) {
    // Exact at both ends, so neighbouring tiles agree along their shared edge.
    return a * (1 - t) + b * t;
}

// Cell index and fraction of a coordinate along a grid of `count` points `spacing` apart.
void Locate(float offset, float spacing, int count, int& index, float& fraction) {
    float u = offset / spacing;
    // A point on the far edge belongs to the last cell, since the cell's next corner must exist.
    // With 5 points 100 apart, offset 400 gives u = 4, index 3 and fraction 1.
    index = std::min(static_cast<int>(std::floor(u)), count - 2);
    index = std::max(index, 0);
    fraction = std::clamp(u - static_cast<float>(index), 0.0f, 1.0f);
}
}  // namespace

// A new tile has raw height 0 everywhere and pure grass, so its weights already total 255.
MapTile::MapTile(float originX, float originZ, float size, int samples, int layerSamples)
    : originX(originX),
      originZ(originZ),
      size(size),
      samples(samples),
      layerSamples(layerSamples),
      heights(static_cast<std::size_t>(samples * samples), 0),
      layers(static_cast<std::size_t>(layerSamples * layerSamples), GroundWeights{255, 0, 0, 0}) {}

MapTile MapTile::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text)
        throw TableError(file.filename().string(), "", "", "cannot be read from " + file.string());
    return Parse({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()},
                 file.filename().string());
}

MapTile MapTile::Parse(std::span<const std::uint8_t> bytes, const std::string& name) {
    Reader r(bytes, name);
    for (std::uint8_t m : Magic)
        if (r.U8("magic") != m) r.Fail("magic", "is not a map tile");
    if (r.U16("version") != Version) r.Fail("version", "is not 1");
    int samples = r.U16("samples");
    int layerSamples = r.U16("layerSamples");
    int layerCount = r.U16("layerCount");
    // Two points per side are the least that form a cell to blend across.
    if (samples < 2 || samples > MaxSamples) r.Fail("samples", "is out of range");
    if (layerSamples < 2 || layerSamples > MaxSamples) r.Fail("layerSamples", "is out of range");
    if (layerCount != GroundLayerCount) r.Fail("layerCount", "is not 4");
    float originX = r.F32("originX");
    float originZ = r.F32("originZ");
    float size = r.F32("size");
    float offset = r.F32("heightOffset");
    float scale = r.F32("heightScale");
    // Sampling divides by a spacing and SetHeight by the height scale, so neither size nor scale
    // may be zero.
    if (size <= 0) r.Fail("size", "is not positive");
    if (scale <= 0) r.Fail("heightScale", "is not positive");
    // Two bytes per height and one per layer weight: 3 height samples and 2 layer samples a side
    // need 9 * 2 + 2 * 2 * 4 = 34 bytes.
    std::size_t expected = static_cast<std::size_t>(samples * samples) * 2 +
                           static_cast<std::size_t>(layerSamples * layerSamples * layerCount);
    // Settled before the grids are allocated; it refuses trailing bytes as well as missing ones.
    if (r.Left() != expected) r.Fail("heights", "do not fill the file exactly");

    MapTile tile(originX, originZ, size, samples, layerSamples);
    tile.heightOffset = offset;
    tile.heightScale = scale;
    // Heights come first, then the weights, both row by row as they lie in memory.
    for (std::uint16_t& h : tile.heights) h = r.U16("heights");
    for (GroundWeights& w : tile.layers) {
        int sum = 0;
        for (std::uint8_t& v : w) sum += v = r.U8("layers");
        // LayersAt divides by 255 and relies on this total for its blended weights to add up to 1.
        if (sum != 255) r.Fail("layers", "weights of a cell do not add up to 255");
    }
    return tile;
}

std::vector<std::uint8_t> MapTile::Serialize() const {
    Writer w;
    w.bytes.assign(Magic.begin(), Magic.end());
    w.U16(Version);
    w.U16(static_cast<std::uint16_t>(samples));
    w.U16(static_cast<std::uint16_t>(layerSamples));
    w.U16(GroundLayerCount);
    w.F32(originX);
    w.F32(originZ);
    w.F32(size);
    w.F32(heightOffset);
    w.F32(heightScale);
    for (std::uint16_t h : heights) w.U16(h);
    for (const GroundWeights& cell : layers)
        w.bytes.insert(w.bytes.end(), cell.begin(), cell.end());
    // The vector is a member of a local object, so it would be copied without the explicit move.
    return std::move(w.bytes);
}

float MapTile::SampleHeight(int column, int row) const {
    return heightOffset + heightScale * static_cast<float>(RawHeight(column, row));
}

// Rows follow one another in memory, so column and row must each be in [0, samples); the index is
// not checked.
std::uint16_t MapTile::RawHeight(int column, int row) const {
    return heights[static_cast<std::size_t>(row * samples + column)];
}

// Stores the nearest step, halves rounding up. With offset 0 and scale 0.5, a height of 10.3 gives
// 20.6, is stored as 21 and reads back as 10.5.
void MapTile::SetHeight(int column, int row, double height) {
    double q = std::floor((height - heightOffset) / heightScale + 0.5);
    // Heights beyond the 16-bit range settle at its lowest or highest step; without the clamp the
    // cast could not represent them.
    q = std::clamp(q, 0.0, 65535.0);
    heights[static_cast<std::size_t>(row * samples + column)] = static_cast<std::uint16_t>(q);
}

// Row-major like the stored grid, but converted to world heights.
std::vector<float> MapTile::Heights() const {
    std::vector<float> out;
    out.reserve(heights.size());
    for (int row = 0; row < samples; ++row)
        for (int column = 0; column < samples; ++column) out.push_back(SampleHeight(column, row));
    return out;
}

const GroundWeights& MapTile::LayerSample(int column, int row) const {
    return layers[static_cast<std::size_t>(row * layerSamples + column)];
}

// Stores the weights as given; Parse refuses a tile in which a cell's weights do not total 255.
void MapTile::SetLayerSample(int column, int row, const GroundWeights& weights) {
    layers[static_cast<std::size_t>(row * layerSamples + column)] = weights;
}

// Both edges are inclusive, so a point on a shared border belongs to either neighbouring tile.
bool MapTile::Contains(float x, float z) const {
    return x >= originX && x <= originX + size && z >= originZ && z <= originZ + size;
}

std::optional<float> MapTile::HeightAt(float x, float z) const {
    if (!Contains(x, z)) return std::nullopt;
    int c, r;
    float fc, fr;
    Locate(x - originX, Spacing(), samples, c, fc);
    Locate(z - originZ, Spacing(), samples, r, fr);
    // Blends along x on the cell's two rows first, then between them along z. Corners of 10 and 20
    // with fc 0.25 give 12.5 for a row.
    float south = Lerp(SampleHeight(c, r), SampleHeight(c + 1, r), fc);
    float north = Lerp(SampleHeight(c, r + 1), SampleHeight(c + 1, r + 1), fc);
    return Lerp(south, north, fr);
}

std::optional<std::array<float, GroundLayerCount>> MapTile::LayersAt(float x, float z) const {
    if (!Contains(x, z)) return std::nullopt;
    int c, r;
    float fc, fr;
    // The layer grid has its own spacing and count, so this cell generally differs from the one
    // HeightAt uses.
    Locate(x - originX, LayerSpacing(), layerSamples, c, fc);
    Locate(z - originZ, LayerSpacing(), layerSamples, r, fr);
    std::array<float, GroundLayerCount> out{};
    for (int i = 0; i < GroundLayerCount; ++i) {
        // Reads layer i at a cell corner, with dc and dr as 0 or 1, scaled from 0..255 to 0..1.
        auto at = [&](int dc, int dr) {
            return static_cast<float>(LayerSample(c + dc, r + dr)[i]) / 255.0f;
        };
        out[i] = Lerp(Lerp(at(0, 0), at(1, 0), fc), Lerp(at(0, 1), at(1, 1), fc), fr);
    }
    return out;
}

}  // namespace game
