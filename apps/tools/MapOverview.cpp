/*
 * Paints the terrain model into an RGBA picture, one sample point per pixel, and saves it as a
 * PNG. Rgba walks the pixels from the top left and asks Ground for each colour, which is either a
 * depth-tinted sea or a blend of layer colours with slope shading.
 */
#include "apps/tools/MapOverview.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "apps/tools/WritePng.hpp"
#include "game/terrain/MapBounds.hpp"

namespace game {

namespace {

struct Rgb {
    float r, g, b;
};

// The ground layers' colours as the tiles paint them: grass, dirt, rock, sand.
constexpr std::array<Rgb, GroundLayerCount> kLayers = {{
    {0.33f, 0.5f, 0.2f},
    {0.42f, 0.32f, 0.2f},
    {0.48f, 0.46f, 0.43f},
    {0.78f, 0.7f, 0.5f},
}};
constexpr Rgb kShallow{0.22f, 0.45f, 0.6f}, kDeep{0.08f, 0.2f, 0.36f};
// Map units per pixel, taken from the width but used for z too, so the picture's height must match
// the map's depth at the same scale.
constexpr double kPixel = (MapBounds::MaxX - MapBounds::MinX) / MapOverview::Width;

// Shading can lift a channel above 1: sand red 0.78 × 1.3 is 1.014, which would round to 259 and
// wrap to 3 in a byte without the clamp.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Rgb Ground(const TerrainModel& model, double x, double z, double height) {
    if (height < TerrainModel::SeaLevel) {
        // The tint reaches its deepest at 20 units under the sea; 5 units down gives a quarter of
        // the way from shallow to deep.
        const float depth =
            static_cast<float>(std::min(1.0, (TerrainModel::SeaLevel - height) / 20));
        return {kShallow.r + (kDeep.r - kShallow.r) * depth,
                kShallow.g + (kDeep.g - kShallow.g) * depth,
                kShallow.b + (kDeep.b - kShallow.b) * depth};
    }
    const GroundWeights weights = model.Layers(x, z);
    Rgb colour{0, 0, 0};
    for (int i = 0; i < GroundLayerCount; ++i) {
        // The blend isn't rescaled afterwards, so the colour has full strength when the weights
        // add up to 255.
        const float w = weights[std::size_t(i)] / 255.0f;
        colour.r += kLayers[std::size_t(i)].r * w;
        colour.g += kLayers[std::size_t(i)].g * w;
        colour.b += kLayers[std::size_t(i)].b * w;
    }
    // Light from the north-west: slopes facing it brighter, those facing away darker.
    const double east = model.Height(x + kPixel, z) - height;
    const double north = model.Height(x, z + kPixel) - height;
    // Dividing by the pixel spacing turns the height difference into a slope. The limits are
    // reached at slopes of -0.5 and 0.375, so steep ground never goes black.
    const float shade = static_cast<float>(std::clamp(1 + (north - east) / kPixel * 0.8, 0.6, 1.3));
    return {colour.r * shade, colour.g * shade, colour.b * shade};
}

}  // namespace

std::vector<std::uint8_t> MapOverview::Rgba(const TerrainModel& model) {
    std::vector<std::uint8_t> pixels(std::size_t(Width) * Height * 4);
    for (int row = 0; row < Height; ++row) {
        // The top row is the north edge.
        const double z = MapBounds::MaxZ - (row + 0.5) * kPixel;
        for (int column = 0; column < Width; ++column) {
            // Samples lie at pixel centres: with 10 units per pixel and a west edge at 400, column
            // 0 reads x = 405.
            const double x = MapBounds::MinX + (column + 0.5) * kPixel;
            const Rgb colour = Ground(model, x, z, model.Height(x, z));
            std::uint8_t* pixel = &pixels[(std::size_t(row) * Width + column) * 4];
            pixel[0] = Byte(colour.r);
            pixel[1] = Byte(colour.g);
            pixel[2] = Byte(colour.b);
            pixel[3] = 255;
        }
    }
    return pixels;
}

void MapOverview::Write(const TerrainModel& model, const std::filesystem::path& texturesDir) {
    const std::vector<std::uint8_t> rgba = Rgba(model);
    std::filesystem::create_directories(texturesDir);
    WritePng(texturesDir / (std::string(Key) + ".png"), Width, Height, 4, rgba);
}

}  // namespace game
