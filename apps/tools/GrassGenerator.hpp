#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/terrain/GrassData.hpp"
#include "game/terrain/MapTileSet.hpp"

namespace game {

// Spreads grass clumps over the meadows of the generated ground: one chance per 5 × 5 cell,
// taken where the grass layer dominates, the ground is not steep and a meadow field says so.
// The clumps go into the grass system the way a scene author records them: as children of its
// `grassParentTransform`, then RecordGrassPositions.
class GrassGenerator {
public:
    static constexpr std::uint32_t DefaultSeed = 0x46484752u;
    static constexpr double CellSize = 5.0;
    static constexpr float MaxSlope = 0.6f;
    static constexpr float MinGrassLayer = 0.5f;

    GrassGenerator(const MapTileSet& ground, std::uint32_t seed) : ground(ground), seed(seed) {}

    // The clumps in the order they are recorded (tile by tile, rows of cells within a tile), in
    // the form the grass file stores.
    std::vector<GrassData> Clumps() const;
    // Places `clumps` under a grass system's parent in a world of its own and records them;
    // the recorded list.
    static std::vector<GrassData> Record(const std::vector<GrassData>& clumps);
    static void Write(const std::vector<GrassData>& recorded, const std::filesystem::path& mapDir);

private:
    const MapTileSet& ground;
    std::uint32_t seed;
};

}  // namespace game
