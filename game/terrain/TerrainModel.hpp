#pragma once

#include <cstdint>
#include <vector>

#include "game/terrain/GroundLayer.hpp"
#include "game/terrain/TerrainPad.hpp"

namespace game {

// The map's ground as a pure function of (x, z): rolling hills cut by valleys, mountain ranges
// with rocky flanks, a shore sloping into the sea at the map's rim, and level pads wherever a
// fixed object stands. The same seed and pads give the same bits on every machine.
class TerrainModel {
public:
    static constexpr std::uint32_t DefaultSeed = 0x46484D31u;
    // Height of the sea surface: ground below it is sea floor, ground just above it is beach.
    static constexpr double SeaLevel = 4.0;

    TerrainModel(std::uint32_t seed, std::vector<TerrainPad> pads);

    double Height(double x, double z) const;
    // How much of a mountain range covers the point, 0 to 1.
    double Rockiness(double x, double z) const;
    // Steepness as rise over run, from central differences 2 units apart.
    double Slope(double x, double z) const;
    GroundWeights Layers(double x, double z) const;

    std::uint32_t Seed() const { return seed; }

private:
    double NaturalHeight(double x, double z) const;

    std::uint32_t seed;
    std::vector<TerrainPad> pads;
};

}  // namespace game
