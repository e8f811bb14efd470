#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/terrain/GroundLayer.hpp"

namespace game {

// One square of the map's ground: a height field of samples × samples points with shared
// edges (the last row and column lie on the neighbour's first), heights quantised to 16 bits,
// and a coarser grid of ground-layer weights. Both roles read tiles from data/map/tiles.
//
// File layout (little-endian): "FHTL", u16 version 1, u16 samples, u16 layer samples,
// u16 layer count, f32 origin x, f32 origin z, f32 size, f32 height offset, f32 height scale,
// then samples² u16 heights and layerSamples² × layerCount u8 weights, both row-major with
// rows along +z and columns along +x. Height = offset + scale × stored value.
class MapTile {
public:
    static constexpr int DefaultSamples = 65;
    static constexpr int DefaultLayerSamples = 17;
    static constexpr float DefaultHeightOffset = -64.0f;
    static constexpr float DefaultHeightScale = 1.0f / 128.0f;

    MapTile(float originX, float originZ, float size, int samples = DefaultSamples,
            int layerSamples = DefaultLayerSamples);

    // Reads and checks a tile file; throws TableError naming the file and the field.
    static MapTile Load(const std::filesystem::path& file);
    static MapTile Parse(std::span<const std::uint8_t> bytes, const std::string& name);
    std::vector<std::uint8_t> Serialize() const;

    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    float Size() const { return size; }
    int Samples() const { return samples; }
    float Spacing() const { return size / static_cast<float>(samples - 1); }
    int LayerSamples() const { return layerSamples; }
    float LayerSpacing() const { return size / static_cast<float>(layerSamples - 1); }

    // Sample at column `column` (x) and row `row` (z).
    float SampleHeight(int column, int row) const;
    std::uint16_t RawHeight(int column, int row) const;
    // Stores the nearest representable height (clamped to the quantised range).
    void SetHeight(int column, int row, double height);
    // Every sample as a height, row-major as above: what a height-field collider or a mesh
    // builder takes together with Samples() and Spacing().
    std::vector<float> Heights() const;

    const GroundWeights& LayerSample(int column, int row) const;
    void SetLayerSample(int column, int row, const GroundWeights& weights);

    bool Contains(float x, float z) const;
    // Bilinear height between the four samples around (x, z); none outside the tile.
    std::optional<float> HeightAt(float x, float z) const;
    // Bilinear layer weights in [0, 1], summing to 1; none outside the tile.
    std::optional<std::array<float, GroundLayerCount>> LayersAt(float x, float z) const;

private:
    float originX;
    float originZ;
    float size;
    int samples;
    int layerSamples;
    float heightOffset = DefaultHeightOffset;
    float heightScale = DefaultHeightScale;
    std::vector<std::uint16_t> heights;
    std::vector<GroundWeights> layers;
};

}  // namespace game
