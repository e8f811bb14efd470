#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct Inventory_Script;

// Server: a world item of `amount` units of `item` at that pose, spawned on the network (world
// streaming shows it); none, with a log line, when the item has no world template.
engine::GameObject* DropWorldItem(engine::World& world, const Inventory_Script& item, int amount,
                                  int durability, int ammo, const engine::Vec3& position,
                                  const engine::Quat& rotation);

}  // namespace game
