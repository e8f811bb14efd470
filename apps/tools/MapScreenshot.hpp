#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// Photographs the whole map from above, tile by tile, into one picture "MapScreenshot123.png".
// Positions are world x and z. Each tile is drawn by an orthographic camera looking straight
// down (north, +z, up) centred on its plan point, and lands in its block of the picture: tile
// (x, y) at columns x × tileResolution and rows y × tileResolution counted from the south edge.
class MapScreenshot {
public:
    static constexpr const char* FileName = "MapScreenshot123.png";
    // The largest picture it assembles (the defaults give 20000 × 16000).
    static constexpr std::uint64_t MaxPictureBytes = std::uint64_t(1) << 31;

    struct Tile {
        int x = 0, y = 0;
        float worldX = 0, worldZ = 0;  // where the camera stands
    };
    // One tile's picture: tileResolution² RGB pixels, rows from the south edge up (as read
    // back from a render target).
    using RenderTile = std::function<std::vector<std::uint8_t>(const Tile&)>;
    using LogLine = std::function<void(const std::string&)>;

    int tileResolution = 4000;
    float orthographicSize = 600;
    engine::Vec2 startPosition{1200, 400};
    engine::Vec2 endPosition{6600, 5000};

    int TilesX() const;
    int TilesY() const;
    // The tiles in drawing order, row by row from the south; throws std::invalid_argument for a
    // plan without tiles or a picture larger than MaxPictureBytes.
    std::vector<Tile> Plan() const;

    // Draws every tile (logging "x: {0} x: {1}" with its camera position), assembles the picture
    // and writes it into `folder`; logs "Map screenshot saved to: " and the path, and returns it.
    std::filesystem::path CaptureMap(const RenderTile& render, const std::filesystem::path& folder,
                                     const LogLine& log) const;
};

}  // namespace game
