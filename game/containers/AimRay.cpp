#include "game/containers/AimRay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"

namespace game {

std::optional<engine::RaycastHit> AimRay(engine::World& world, engine::Camera* camera, float length,
                                         engine::Layers::Mask mask, engine::TriggerQuery triggers) {
    if (!camera) camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2));
    return engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, length, mask,
                                                   triggers);
}

bool HitsContainer(const std::optional<engine::RaycastHit>& hit, std::string_view tag) {
    return hit && hit->object && hit->object->Layer() == engine::Layers::PlacementObject &&
           hit->object->Tag() == tag;
}

}  // namespace game
