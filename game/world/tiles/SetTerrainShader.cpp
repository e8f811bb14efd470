/*
 * Finds a terrain in Awake and sets the shader of its material in Start. The terrain comes from a
 * configured path or from code that assigns the field after adding the component, as the tile
 * builder does. Without a terrain or a material, Start logs an error and changes nothing.
 */
#include "game/world/tiles/SetTerrainShader.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/RenderPipelineAsset.hpp"
#include "engine/present/render/TerrainTile.hpp"

namespace game {

void SetTerrainShader::Configure(const engine::FieldReader& fields) {
    terrainNamed = fields.Read("terrain", terrainPath);
}

void SetTerrainShader::Awake() {
    // An assigned terrain wins over the path, and with no configured field the lookup is left out.
    if (!terrainNamed || terrain) return;
    engine::GameObject& self = GetGameObject();
    terrain = terrainPath.empty() ? self.GetComponent<engine::TerrainTile>()
                                  : self.FindChildComponent<engine::TerrainTile>(terrainPath);
}

void SetTerrainShader::Start() {
    engine::Log& log = GetWorld().GetLog();
    if (!terrain) {
        log.Error("Terrain component is not assigned.");
        return;
    }
    engine::Material* material = terrain->MaterialTemplate();
    if (!material) {
        log.Error("Terrain materialTemplate is null.");
        return;
    }
    material->shader = engine::RenderPipelineAsset::TerrainLitShader;
    log.Debug(std::string("Terrain shader set to ") + material->shader + ".");
}

}  // namespace game
