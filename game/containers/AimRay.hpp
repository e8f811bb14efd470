#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Layers.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace game {

// Phone: the first hit of the ray through the screen's centre, `length` long, on the layers of
// `mask` (trigger volumes included unless `triggers` says otherwise); none without a camera.
// `camera` defaults to the main one.
std::optional<engine::RaycastHit> AimRay(
    engine::World& world, engine::Camera* camera, float length, engine::Layers::Mask mask,
    engine::TriggerQuery triggers = engine::TriggerQuery::Collide);

// Whether the aim ray hit a container of that tag.
bool HitsContainer(const std::optional<engine::RaycastHit>& hit, std::string_view tag);

// Phone: the storage box or cabinet (by `tag`) the character aims at within `reach`; none while
// its inventory screen or craft menu is open. Both openers look past the same layers.
engine::GameObject* AimedContainer(engine::GameObject& character, engine::Camera* camera,
                                   float reach, std::string_view tag);

}  // namespace game
