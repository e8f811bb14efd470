#include "game/world/tiles/MapTileObject.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/world/tiles/SetTerrainShader.hpp"

namespace game {

namespace {

// The look of each ground layer, in GroundLayer order: grass, dirt, rock, sand.
constexpr std::array<engine::Color, GroundLayerCount> kLayerColors = {{
    {0.33f, 0.5f, 0.2f, 1},
    {0.42f, 0.32f, 0.2f, 1},
    {0.48f, 0.46f, 0.43f, 1},
    {0.78f, 0.7f, 0.5f, 1},
}};

// A small steady variation per sample (a few per cent of brightness), so that even ground of
// one layer does not look flat; the same sample always gets the same value.
float Variation(int column, int row, float originX, float originZ) {
    std::uint32_t h = std::uint32_t(column) * 73856093u ^ std::uint32_t(row) * 19349663u ^
                      std::uint32_t(std::int32_t(originX)) * 83492791u ^
                      std::uint32_t(std::int32_t(originZ)) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.94f + 0.12f * float(h & 0xFFFF) / 65535.0f;
}

// Each sample's colour: the layers' colours by their authored weights.
std::vector<engine::Color> GroundColors(const MapTile& tile) {
    std::vector<engine::Color> colors;
    colors.reserve(std::size_t(tile.Samples()) * std::size_t(tile.Samples()));
    for (int row = 0; row < tile.Samples(); ++row)
        for (int column = 0; column < tile.Samples(); ++column) {
            auto weights = tile.LayersAt(tile.OriginX() + float(column) * tile.Spacing(),
                                         tile.OriginZ() + float(row) * tile.Spacing());
            engine::Color c{0, 0, 0, 1};
            for (int i = 0; i < GroundLayerCount; ++i) {
                float w = weights ? (*weights)[std::size_t(i)] : (i == 0 ? 1.0f : 0.0f);
                c.r += kLayerColors[std::size_t(i)].r * w;
                c.g += kLayerColors[std::size_t(i)].g * w;
                c.b += kLayerColors[std::size_t(i)].b * w;
            }
            float v = Variation(column, row, tile.OriginX(), tile.OriginZ());
            colors.push_back({c.r * v, c.g * v, c.b * v, 1});
        }
    return colors;
}

}  // namespace

engine::GameObject& MapTileObject::Build(const MapTile& tile, engine::GameObject& anchor) {
    engine::GameObject& ground = anchor.GetWorld().CreateObject("Ground", &anchor);
    ground.SetLayer(engine::Layers::Terrain);
    // Heights are world heights: the ground sits at the tile's corner at height 0, whatever
    // the anchor's height.
    ground.GetTransform().SetPosition(engine::Vec3(tile.OriginX(), 0, tile.OriginZ()));

    std::vector<float> heights = tile.Heights();
    ground.AddComponent<engine::HeightFieldCollider>().SetHeights(
        tile.Samples(), tile.Samples(), heights, engine::Vec2(tile.Size()));
    engine::HeightField field;
    field.resolution = tile.Samples();
    field.size = tile.Size();
    field.heights = std::move(heights);
    field.colors = GroundColors(tile);
    auto& terrain = ground.AddComponent<engine::TerrainTile>();
    terrain.SetHeights(std::move(field));
    ground.AddComponent<SetTerrainShader>().terrain = &terrain;
    return ground;
}

}  // namespace game
