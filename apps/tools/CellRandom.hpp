#pragma once

#include <cstdint>

#include "game/terrain/TerrainNoise.hpp"

namespace game {

// The random draws of one grid cell, from the seed and the cell alone: a cell's contents never
// depend on the order cells are visited or on another cell's draws.
class CellRandom {
public:
    CellRandom(std::uint32_t seed, int cx, int cz) : seed(seed), cx(cx), cz(cz) {}

    // Uniform in [0, 1).
    double Next() {
        return TerrainNoise::Unit(TerrainNoise::Hash(cx, cz, seed + 0x632BE5ABu * ++draws));
    }

private:
    std::uint32_t seed;
    int cx;
    int cz;
    std::uint32_t draws = 0;
};

}  // namespace game
