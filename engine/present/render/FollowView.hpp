#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Camera;
class GameObject;

// A camera view that follows a target from behind at a distance, looking the way the target
// faces. The main camera takes the enabled view with the highest priority (the latest enabled
// among equals), so an aim view switches on over the normal follow view while aiming.
class FollowView : public Component {
public:
    Ref<GameObject> followTarget;
    float distance = 5;
    Vec3 offset{0, 0, 0};  // in the target's frame: x right, y up
    int priority = 10;

    void Configure(const FieldReader& fields) override;

    // Where the camera goes for this view (false without a target).
    bool Pose(Vec3& position, Quat& rotation) const;
    std::uint64_t EnabledOrder() const { return enabledOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enabledOrder = 0;
};

}  // namespace engine
