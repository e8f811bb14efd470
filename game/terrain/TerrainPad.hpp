#pragma once

namespace game {

// A flat place the terrain must keep: the ground is exactly `height` within `flatRadius` of the
// centre and blends into the surrounding hills out to `blendRadius`.
struct TerrainPad {
    double x = 0;
    double z = 0;
    double height = 0;
    double flatRadius = 0;
    double blendRadius = 0;
};

}  // namespace game
