#pragma once

namespace game {

// The playable map and its tile grid: x 400..7600, z 0..6400, cut into 400 × 400 tiles.
struct MapBounds {
    static constexpr float MinX = 400.0f;
    static constexpr float MaxX = 7600.0f;
    static constexpr float MinZ = 0.0f;
    static constexpr float MaxZ = 6400.0f;
    static constexpr float TileSize = 400.0f;
    static constexpr int TilesX = 18;
    static constexpr int TilesZ = 16;

    static constexpr bool Contains(float x, float z) {
        return x >= MinX && x <= MaxX && z >= MinZ && z <= MaxZ;
    }
};

}  // namespace game
