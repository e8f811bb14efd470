/*
 * Finds what the player aims at by casting a ray through the middle of the screen, and decides
 * whether that is a usable container. AimedContainer first rules out an open inventory or craft
 * menu, then passes AimRay's result to HitsContainer, which wants both the placement layer and the
 * tag. The cast yields one hit, so an object on a layer left in the mask hides a container behind
 * it.
 */
#include "game/containers/AimRay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"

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

engine::GameObject* AimedContainer(engine::GameObject& character, engine::Camera* camera,
                                   float reach, std::string_view tag) {
    using L = engine::Layers;
    // Layers removed here are looked through: a box behind a connection volume can still be
    // reached, while a layer that stays in the mask blocks the view.
    constexpr L::Mask mask =
        L::DefaultRaycast &
        ~(L::Bit(L::ItemsPickUpChecker) | L::Bit(L::Terrain) | L::Bit(L::Player) |
          L::Bit(L::BaseConnection) | L::Bit(L::WallConnection) | L::Bit(L::CeilingConnection) |
          L::Bit(L::DoorConnection) | L::Bit(L::StairsConnection));
    const auto* inventory = character.GetComponent<InventoryManager>();
    const auto* crafts = character.GetComponent<CraftManager>();
    // A character without one of these components counts as having that screen closed.
    if ((inventory && inventory->isOpened) || (crafts && crafts->isOpened)) return nullptr;
    const auto hit =
        AimRay(character.GetWorld(), camera, reach, mask, engine::TriggerQuery::Ignore);
    return HitsContainer(hit, tag) ? hit->object : nullptr;
}

}  // namespace game
