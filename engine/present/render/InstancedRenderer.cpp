#include "engine/present/render/InstancedRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void InstancedRenderer::Configure(const FieldReader& fields) {
    fields.Read("mesh", meshName);
    material.Configure(fields);
    fields.Read("castShadows", castShadows);
}

void InstancedRenderer::SetInstances(std::vector<Mat4> value) {
    instances = std::make_shared<const std::vector<Mat4>>(std::move(value));
    thinned.reset();
}

std::shared_ptr<const std::vector<Mat4>> InstancedRenderer::Thinned(float density) const {
    if (density >= 1) return instances;
    if (thinned && thinnedDensity == density) return thinned;
    auto kept = std::make_shared<std::vector<Mat4>>();
    kept->reserve(std::size_t(float(instances->size()) * std::max(density, 0.0f)) + 1);
    for (std::size_t i = 0; i < instances->size(); ++i)
        // Keeps an even spread of `density` of the instances.
        if (std::floor(float(i + 1) * density) > std::floor(float(i) * density))
            kept->push_back((*instances)[i]);
    thinned = std::move(kept);
    thinnedDensity = density;
    return thinned;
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
