#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

// A simple ballistic mover: launched along its forward at `initialSpeed` ÷ cos(`launchAngle`),
// with gravity's share `gravityScale` taken off the vertical speed (lift, with gravity down); it
// falls under the engine's gravity until it first touches a collider.
class ArrowPhysics : public engine::Component {
public:
    float initialSpeed = 30;
    float launchAngle = 45;
    float gravityScale = 0.2f;
    engine::Vec3 velocity{0};
    float launchSpeed = 0;
    engine::Vec3 acceleration{0};
    bool isMoving = true;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
