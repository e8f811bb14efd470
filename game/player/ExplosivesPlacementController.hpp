#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/ExplosivePlacementSwitch.hpp"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class InventorySync;

// The owner's preview of a satchel charge while it is held: each frame a short throw arc from
// the hand towards the point the camera looks at, stopped at the first obstacle, with a preview
// charge lying on that obstacle's surface. The throw sends this arc.
class ExplosivesPlacementController : public engine::Component, public ExplosivePlacementSwitch {
public:
    // Authored fields: "explosiveTemplate", "throwPoint" (child path), "throwForce",
    // "segmentCount", "segmentScale", "maxDistance", "raycastMask".
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::Camera> _mainCamera;  // the main camera when not set
    std::string explosiveTemplate;
    engine::Ref<engine::GameObject> throwPoint;
    float throwForce = 6;
    int segmentCount = 50;
    float segmentScale = 0.3f;
    float maxDistance = 8;
    engine::Layers::Mask raycastMask = engine::Layers::DefaultRaycast;
    engine::Ref<engine::GameObject> explosiveOnScene;
    engine::Ref<engine::GameObject> targetAttachedObject;
    std::vector<engine::Vec3> trajectoryPoints;
    std::span<const engine::Vec3> Trajectory() const { return trajectoryPoints; }

    // Only the owner's copy on its phone shows a preview.
    void SetExplosivePlacementEnabled(bool on) override;
    // The arc of this frame (run by the frame while switched on).
    void UpdateTrajectory();
    // The throw: sends the arc, the preview's rotation and the stuck object's network id (1 for
    // none) through `sync`; nothing without a target or while the preview is parked. Whether it
    // sent.
    bool SendThrow(InventorySync& sync) const;
    // The network id a throw names for the current target.
    std::uint32_t TargetNetId() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string throwPointPath;
};

}  // namespace game
