/*
 * Configures a drawable mesh and keeps it in the presentation's mesh list while enabled.
 */
#include "engine/present/render/MeshRenderer.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void MeshRenderer::Configure(const FieldReader& fields) {
    fields.Read("mesh", meshName);
    material.Configure(fields);
    fields.Read("castShadows", castShadows);
    bool enabled = true;
    // The enabled state is touched only when the field is present.
    if (fields.Read("enabled", enabled)) SetEnabled(enabled);
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
    if (mesh) return mesh;
    // Looked up by name on every call, so a mesh added or replaced later is picked up.
    return Presentation::Of(GetWorld()).Meshes().Find(meshName);
}

void MeshRenderer::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().meshes.Add(*this);
}

void MeshRenderer::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().meshes.Remove(*this);
}

}  // namespace engine
