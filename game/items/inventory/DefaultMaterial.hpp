#pragma once

#include "engine/core/Component.hpp"
#include "engine/present/render/Material.hpp"

namespace game {

// A held model's normal look, put back by the hot bar when its slot has no skin.
//   {"type": "DefaultMaterial", "dMaterial": {"color": [0.5, 0.35, 0.2]}}
class DefaultMaterial : public engine::Component {
public:
    engine::Material dMaterial;

    void Configure(const engine::FieldReader& fields) override;
};

}  // namespace game
