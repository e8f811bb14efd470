#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/render/Material.hpp"
#include "engine/present/render/Mesh.hpp"

namespace engine {

// Many copies of one small mesh in one draw (grass): instance transforms are relative to the
// object, whose matrix the back end applies once per batch. The quality level's grass density
// thins them out; the thinned list is kept until the instances or the density change, so that a
// frame hands the batch on without touching its matrices.
class InstancedRenderer : public Component {
public:
    std::string meshName = "quad";
    Material material;
    bool castShadows = false;

    void Configure(const FieldReader& fields) override;

    void SetInstances(std::vector<Mat4> value);
    // Draws a list its owner keeps and changes in place, so that a change costs what changed
    // rather than a copy of the whole list; the owner hands it again after each change.
    void ShareInstances(std::shared_ptr<const std::vector<Mat4>> list);
    const std::vector<Mat4>& Instances() const { return *instances; }
    // Every instance, or an even spread of `density` of them (the whole list at 1 or more).
    std::shared_ptr<const std::vector<Mat4>> Thinned(float density) const;
    // Both lists keep their place while they change: the version, read after Thinned, tells
    // one state of them from the next.
    std::uint64_t Version() const { return version; }
    std::shared_ptr<const Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const std::vector<Mat4>> instances =
        std::make_shared<const std::vector<Mat4>>();
    std::shared_ptr<const Mesh> mesh;
    mutable std::uint64_t version = 0;
    // Refilled in place, so that a thinned batch costs no allocation per change either.
    std::shared_ptr<std::vector<Mat4>> thinned = std::make_shared<std::vector<Mat4>>();
    mutable std::uint64_t thinnedVersion = 0;
    mutable float thinnedDensity = -1;
};

}  // namespace engine
