/*
 * Turns a height field, read from fields or given by code, into a mesh and hands it to the
 * object's MeshRenderer. Configure only stores and checks the values; Awake and SetHeights both
 * end in Rebuild, which makes the whole mesh anew.
 */
#include "engine/present/render/TerrainTile.hpp"

#include <memory>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/render/MeshRenderer.hpp"

namespace engine {

void TerrainTile::Configure(const FieldReader& fields) {
    fields.Read("resolution", field.resolution);
    fields.Read("size", field.size);
    fields.Read("heights", field.heights);
    if (field.resolution < 2) fields.Fail("resolution", "must be at least 2");
    // Empty heights pass this check; otherwise a resolution of 3 needs exactly 9 values.
    if (!field.heights.empty() &&
        field.heights.size() != std::size_t(field.resolution) * std::size_t(field.resolution))
        fields.Fail("heights", "expected resolution x resolution values");
}

void TerrainTile::Awake() {
    Rebuild();
}

void TerrainTile::SetHeights(HeightField value) {
    field = std::move(value);
    Rebuild();
}

Material* TerrainTile::MaterialTemplate() const {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    return renderer ? &renderer->material : nullptr;
}

void TerrainTile::Rebuild() {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    // Added only when the object has none, so later rebuilds reuse the same renderer.
    if (!renderer) renderer = &GetGameObject().AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<Mesh>(field.BuildMesh()));
}

}  // namespace engine
