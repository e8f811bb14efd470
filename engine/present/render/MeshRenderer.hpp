#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/present/render/Material.hpp"
#include "engine/present/render/Mesh.hpp"

namespace engine {

// Draws a mesh with a material at its object's transform. Templates name the mesh (a primitive
// or a mesh game code added) and the material's fields. Disable the component to hide it.
//   {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.4, 0.2]}
class MeshRenderer : public Component {
public:
    std::string meshName;
    Material material;
    bool castShadows = true;

    void Configure(const FieldReader& fields) override;

    // The mesh drawn: one set in code, or else the named one.
    std::shared_ptr<const Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
