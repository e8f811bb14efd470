#pragma once

#include "engine/core/Component.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// The sun: light travelling along its object's forward axis, casting the scene's shadows.
class DirectionalLight : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;

    void Configure(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
