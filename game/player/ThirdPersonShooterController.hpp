#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class FollowView;
class GameObject;
}  // namespace engine

namespace game {

class AimBodyTurn;

// A developer prototype of aiming: while the controller's aim input is held, the aim view is
// on and the body turns toward the point at the screen centre instead of with movement.
class ThirdPersonShooterController : public engine::Component {
public:
    static constexpr float AimRayLength = 999, MissDistance = 99, TurnRate = 20;

    engine::Ref<engine::FollowView> aimVirtualCamera;
    engine::Layers::Mask aimCollidesLayerMask = engine::Layers::DefaultRaycast;
    engine::Ref<engine::GameObject> debugTransform;

protected:
    void Awake() override;
    void Update() override;

private:
    AimBodyTurn* controller = nullptr;  // on its own object
};

}  // namespace game
