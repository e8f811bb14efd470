#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/render/Material.hpp"
#include "engine/present/render/Mesh.hpp"

namespace engine {

// Many copies of one small mesh in one draw (grass): instance transforms are relative to the
// object. The quality level's grass density thins them out.
class InstancedRenderer : public Component {
public:
    std::string meshName = "quad";
    Material material;
    bool castShadows = false;

    void Configure(const FieldReader& fields) override;

    void SetInstances(std::vector<Mat4> value) { instances = std::move(value); }
    const std::vector<Mat4>& Instances() const { return instances; }
    std::shared_ptr<const Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Mat4> instances;
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
