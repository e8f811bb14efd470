#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Camera;
class FollowView;
class GameObject;
class Image;
struct RaycastHit;
}  // namespace engine

namespace game {

class MobileCharacterController;

// The aim addition of the owner's character: finds the point aimed at through the centre of the
// screen, turns the body toward it while the player is not running forward, raises the held
// gun's aim rig, and switches between the follow view and the aim view. The owner's character
// controller switches it on and off; it acts only on the owner's phone.
class MCAdditionController : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::FollowView> mainVirtualCamera;
    engine::Ref<engine::FollowView> aimVirtualCamera;
    engine::Layers::Mask aimCollidesLayerMask = engine::Layers::DefaultRaycast;
    engine::Ref<engine::GameObject> debugTransform;
    engine::Ref<engine::GameObject> ObstacleCheckerTransform;
    float maxObstacleDistance = 0.55f;
    engine::Ref<engine::Image> crosshairImage;
    engine::Ref<engine::GameObject> dfCamRoot;

    // Rig weights: the body rig and the aim rigs of the three guns.
    float MainBodyRig = 0;
    float RevolverAimRig = 0;
    float RifleAimRig = 0;
    float DBSAimRig = 0;
    bool rigBuilderEnabled = false;
    // The held model (set by the hot bar) and its aim anchor (set by the gun's model loader).
    std::string heldModelName;
    engine::Ref<engine::GameObject> aimAnchor;

    bool aim = false;
    bool canShoot = false;
    engine::Vec3 mouseWorldPosition{0};
    bool isRotatingToTarget = false;

    static constexpr float kAimRayLength = 400;
    static constexpr float kFallbackDistance = 25;
    static constexpr float kNearestHit = 2;

    // The aim point for a ray through the screen centre: while aiming, or without a usable hit
    // (none, nearer than 2 units to the body, or behind it), the point 25 units along the ray.
    static engine::Vec3 ChooseAimPoint(const engine::Vec3& rayOrigin,
                                       const engine::Vec3& rayDirection,
                                       const std::optional<engine::Vec3>& hit, bool aiming,
                                       const engine::Vec3& bodyPosition,
                                       const engine::Vec3& bodyForward);

    void ChangeAimState();
    void CloseScoping();
    engine::Vec3 GetMouseWorldPosition();
    bool CheckForObstacles();
    // The held gun's aim rig weight, or null when no gun is held.
    float* CurrentActiveRig();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TurnBodyToward(const engine::Vec3& point, float t);
    void SetFollowTarget(engine::GameObject* target);
    void SetAimingBool(bool value);
    MobileCharacterController* Character() const;

    float rotateElapsed = 0;
};

}  // namespace game
