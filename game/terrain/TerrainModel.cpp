#include "game/terrain/TerrainModel.hpp"

#include <algorithm>
#include <cmath>

#include "game/terrain/MapBounds.hpp"
#include "game/terrain/TerrainNoise.hpp"

namespace game {

namespace {
using N = TerrainNoise;

// One seed offset per noise field, so the fields do not line up.
enum Field : std::uint32_t {
    Hills = 101,
    Roughness = 202,
    Detail = 303,
    Ranges = 404,
    Ridges = 505,
    Valleys = 606,
    Coast = 707,
    Patches = 808,
};

// Weights summing to 255 from shares in [0, 1] taken in priority order (rock, sand, dirt); grass
// gets the rest.
GroundWeights Quantise(double rock, double sand, double dirt) {
    auto step = [](double share) { return static_cast<int>(share * 255 + 0.5); };
    int c1 = step(rock);
    int c2 = step(rock + sand);
    int c3 = step(rock + sand + dirt);
    GroundWeights w{};
    w[static_cast<int>(GroundLayer::Rock)] = static_cast<std::uint8_t>(c1);
    w[static_cast<int>(GroundLayer::Sand)] = static_cast<std::uint8_t>(c2 - c1);
    w[static_cast<int>(GroundLayer::Dirt)] = static_cast<std::uint8_t>(c3 - c2);
    w[static_cast<int>(GroundLayer::Grass)] = static_cast<std::uint8_t>(255 - c3);
    return w;
}
}  // namespace

TerrainModel::TerrainModel(std::uint32_t seed, std::vector<TerrainPad> pads)
    : seed(seed), pads(std::move(pads)) {}

double TerrainModel::Rockiness(double x, double z) const {
    return N::SmoothStep(0.08, 0.38, N::Fractal(x, z, 2600, 2, seed + Ranges));
}

double TerrainModel::NaturalHeight(double x, double z) const {
    double hills = 42 + 30 * N::Fractal(x, z, 1800, 3, seed + Hills);
    // Some land is gentle (room for bases), some broken.
    double rough =
        0.25 + 0.75 * N::SmoothStep(-0.3, 0.4, N::Fractal(x, z, 1300, 2, seed + Roughness));
    double detail = rough * 9 * N::Fractal(x, z, 240, 3, seed + Detail);

    double range = Rockiness(x, z);
    double mountains = 0;
    if (range > 0) {
        double ridge = 1 - std::fabs(N::Fractal(x, z, 900, 4, seed + Ridges));
        mountains = range * (25 + 190 * ridge * ridge * ridge);
    }

    // Valleys follow the zero lines of a broad noise field, fading out inside the ranges.
    double valleyLine = std::fabs(N::Fractal(x, z, 2200, 2, seed + Valleys));
    double valley = 28 * (1 - N::SmoothStep(0.0, 0.14, valleyLine)) * (1 - range);

    double h = hills + detail + mountains - valley;

    // The rim of the map slopes down to the sea floor along a ragged shore.
    double edge = std::min(std::min(x - MapBounds::MinX, MapBounds::MaxX - x),
                           std::min(z - MapBounds::MinZ, MapBounds::MaxZ - z));
    // The ragged line stays within 120 units of its mean, so inland the shore is not evaluated.
    double land = 1;
    if (edge < 540)
        land = N::SmoothStep(60, 420, edge + 120 * N::Fractal(x, z, 700, 2, seed + Coast));
    return -12 + (h + 12) * land;
}

double TerrainModel::Height(double x, double z) const {
    double h = NaturalHeight(x, z);
    for (const TerrainPad& pad : pads) {
        double dx = x - pad.x;
        double dz = z - pad.z;
        double d2 = dx * dx + dz * dz;
        if (d2 >= pad.blendRadius * pad.blendRadius) continue;
        if (d2 <= pad.flatRadius * pad.flatRadius) return pad.height;
        double level = 1 - N::SmoothStep(pad.flatRadius, pad.blendRadius, std::sqrt(d2));
        h += (pad.height - h) * level;
    }
    return h;
}

double TerrainModel::Slope(double x, double z) const {
    double gx = (Height(x + 1, z) - Height(x - 1, z)) / 2;
    double gz = (Height(x, z + 1) - Height(x, z - 1)) / 2;
    return std::sqrt(gx * gx + gz * gz);
}

GroundWeights TerrainModel::Layers(double x, double z) const {
    double h = Height(x, z);
    double slope = Slope(x, z);
    double range = Rockiness(x, z);
    double rock = std::max({N::SmoothStep(0.6, 0.95, slope), N::SmoothStep(190, 240, h),
                            range * N::SmoothStep(0.3, 0.6, slope)});
    double sand = (1 - N::SmoothStep(SeaLevel + 1.5, SeaLevel + 5, h)) * (1 - rock);
    double patch = N::SmoothStep(0.35, 0.7, N::Fractal(x, z, 160, 2, seed + Patches));
    double dirt = std::max({N::SmoothStep(0.3, 0.55, slope), 0.7 * patch, 0.5 * range});
    dirt *= 1 - rock - sand;
    return Quantise(rock, sand, dirt);
}

}  // namespace game
