/*
 * Gives a ray through the screen's centre and the camera's heading, both taken from the main
 * camera as it stands at the call.
 */
#include "game/building/ScreenAim.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"

namespace game {

std::optional<ScreenAim> ScreenAim::Of(engine::World& world) {
    const engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    return ScreenAim{
        camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2)),
        YawOf(camera->GetTransform().Forward())};
}

float ScreenAim::YawOf(const engine::Vec3& forward) {
    // Height is ignored: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace game
