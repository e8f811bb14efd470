#include "engine/present/render/InstancedRenderer.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void InstancedRenderer::Configure(const FieldReader& fields) {
    fields.Read("mesh", meshName);
    material.Configure(fields);
    fields.Read("castShadows", castShadows);
}

std::shared_ptr<const Mesh> InstancedRenderer::GetMesh() const {
    if (mesh) return mesh;
    return Presentation::Of(GetWorld()).Meshes().Find(meshName);
}

void InstancedRenderer::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().instanced.Add(*this);
}

void InstancedRenderer::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().instanced.Remove(*this);
}

}  // namespace engine
