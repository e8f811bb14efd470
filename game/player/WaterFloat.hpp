#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Keeps its object at or above the water line.
class WaterFloat : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    float WaterHeight = 15.5f;

protected:
    void Update() override;
};

}  // namespace game
