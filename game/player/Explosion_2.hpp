#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"

namespace game {

// A probing blast: rays in evenly spread directions that only log what they meet.
class Explosion_2 : public engine::Component {
public:
    // Authored fields: "explosionRadius", "raycastCount", "explosionLayerMask".
    void Configure(const engine::FieldReader& fields) override;

    float explosionRadius = 4;
    int raycastCount = 80;
    engine::Layers::Mask explosionLayerMask = engine::Layers::DefaultRaycast;
    std::vector<engine::Vec3> raycastDirections;

    // `count` unit vectors spread over the sphere along a golden-angle spiral.
    static std::vector<engine::Vec3> GenerateRaycastDirections(int count);
    void Explode(const engine::Vec3& explosionCenter);

protected:
    void Start() override;
};

}  // namespace game
