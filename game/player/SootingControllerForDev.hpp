#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class MobileCharacterController;

// A developer fire button: while held, a local gun fires along the aim addition's point, with
// a bullet visual and recoil; no networking and no damage.
class SootingControllerForDev : public engine::Component {
public:
    static constexpr float RayLength = 200, BulletSpeed = 100, ArrivalDistance = 0.1f;
    static constexpr float MaxSpreadDegrees = 0.3846154f;
    static constexpr double ShotInterval = 0.1, BulletAfterArrival = 0.5;

    // Press starts firing unless it already fires; release stops it.
    void Press();
    void StopShooting();
    bool Firing() const { return IsRoutineRunning(fire); }

    engine::Ref<MobileCharacterController> mobileCharacterController;
    engine::Ref<engine::GameObject> bulletStartTransform;  // the developer gun's muzzle
    engine::Ref<engine::Animator> anim;
    std::string bulletTemplate;

protected:
    void Awake() override;

private:
    engine::Routine Fire();
    engine::Routine MoveBullet(engine::Ref<engine::GameObject> bullet, engine::Vec3 end);

    engine::RoutineHandle fire;
};

}  // namespace game
