#include "game/world/tiles/MapTileObject.hpp"

#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "game/terrain/MapTile.hpp"

namespace game {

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
    ground.AddComponent<engine::TerrainTile>().SetHeights(std::move(field));
    return ground;
}

}  // namespace game
