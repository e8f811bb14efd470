#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

// On a client's copy of somebody else's character: the synchronised pose is all that arrives,
// so the animator's movement parameters are read off how the copy moves (walking, running,
// falling), and the model does not glide.
class RemoteCharacterAnimation : public engine::Component {
public:
    static constexpr float kWalkSpeed = 0.3f;  // slower than this stands
    static constexpr float kRunSpeed = 3.2f;   // faster than this runs
    static constexpr float kFallSpeed = 3.0f;  // sinking faster than this falls

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 lastPosition{0};
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
};

}  // namespace game
