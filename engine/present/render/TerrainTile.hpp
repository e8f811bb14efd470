#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/present/render/HeightField.hpp"
#include "engine/present/render/Material.hpp"

namespace engine {

// A height-field terrain tile drawn by the object's MeshRenderer (added when missing).
//   {"type": "TerrainTile", "resolution": 3, "size": 100, "heights": [...]}
class TerrainTile : public Component {
public:
    void Configure(const FieldReader& fields) override;

    const HeightField& Heights() const { return field; }
    void SetHeights(HeightField value);
    // The material the tile is drawn with (its MeshRenderer's), or null without a renderer.
    Material* MaterialTemplate() const;
    // World height of the ground under a point given in the tile's local x and z.
    float HeightAt(float localX, float localZ) const { return field.Sample(localX, localZ); }

protected:
    void Awake() override;

private:
    void Rebuild();

    HeightField field;
};

}  // namespace engine
