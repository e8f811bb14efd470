#pragma once

#include <optional>

#include "engine/core/Math.hpp"
#include "engine/present/render/Camera.hpp"

namespace engine {
class World;
}

namespace game {

// Where the phone's main camera looks through the middle of the screen, and the yaw a preview
// placed there turns to; none without a main camera.
struct ScreenAim {
    engine::Ray ray;
    float yaw = 0;

    static std::optional<ScreenAim> Of(engine::World& world);
    // The yaw, in degrees, of a direction on the ground plane.
    static float YawOf(const engine::Vec3& forward);
};

}  // namespace game
