#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/tools/MapScreenshot.hpp"

namespace engine {
class Camera;
class GlRenderer;
class GlTarget;
class GlTextures;
class World;
}  // namespace engine

namespace game {

// Draws the map's ground with the game's own renderer, offscreen, for the photographer: a
// hidden window gives the GL context, the tiles are built as the client builds them, and an
// orthographic camera at `cameraHeight` looks straight down with north up.
class MapTopDownRenderer {
public:
    // Throws std::runtime_error when no window or GL context can be made.
    MapTopDownRenderer(const std::filesystem::path& dataFolder, int tileResolution,
                       float orthographicSize, float cameraHeight);
    ~MapTopDownRenderer();

    // RGB pixels, rows from the south edge up.
    std::vector<std::uint8_t> Render(const MapScreenshot::Tile& tile);

private:
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::GlTextures> textures;
    std::unique_ptr<engine::GlTarget> target;
    engine::Camera* mapCamera = nullptr;
    float cameraHeight;
};

}  // namespace game
