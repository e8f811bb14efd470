/*
 * Holds a shared list of instance matrices and a cached, thinned copy of it for lower densities.
 * Setting or sharing a list raises the version, which makes the next thinning rebuild its copy.
 * Enabling and disabling add and remove the component in the presentation's list of instanced
 * renderers.
 */
#include "engine/present/render/InstancedRenderer.hpp"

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
    ShareInstances(std::make_shared<const std::vector<Mat4>>(std::move(value)));
}

void InstancedRenderer::ShareInstances(std::shared_ptr<const std::vector<Mat4>> list) {
    // A null list becomes an empty one, because `Instances` and `Thinned` dereference the pointer
    // unchecked.
    instances = list ? std::move(list) : std::make_shared<const std::vector<Mat4>>();
    // Raised even when the same pointer comes back, as that is how an in-place change gets
    // noticed.
    ++version;
}

std::shared_ptr<const std::vector<Mat4>> InstancedRenderer::Thinned(float density) const {
    if (density >= 1) return instances;
    if (thinnedVersion == version && thinnedDensity == density) return thinned;
    thinned->clear();
    // An instance stays when the running total i * density passes a whole number: at 0.5, four
    // instances keep indices 1 and 3.
    for (std::size_t i = 0; i < instances->size(); ++i)
        // Keeps an even spread of `density` of the instances.
        if (std::floor(float(i + 1) * density) > std::floor(float(i) * density))
            thinned->push_back((*instances)[i]);
    // Storing the raised number on both sides makes the next call with this density hit the cache.
    thinnedVersion = ++version;  // a new density refills the same list
    thinnedDensity = density;
    return thinned;
}

// A mesh set in code wins over the named one.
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
