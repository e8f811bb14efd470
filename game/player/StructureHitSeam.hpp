#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Where the server's accepted hits on placed objects and loot boxes end until those objects take
// damage themselves: each hit is kept with its value, and a door's material is asked here.
struct StructureHitSeam {
    struct Hit {
        engine::Ref<engine::GameObject> target;
        float value = 0;
    };

    std::vector<Hit> objectHits;   // ObjectInfo.TakeDamage(value)
    std::vector<Hit> lootBoxHits;  // BoxBreaker: health - value, SpawnLoot at 0
    // A door's MaterialType (None 0, Wood 1, Metal 2); None until doors carry one.
    std::function<int(const engine::GameObject&)> doorMaterial;

    void ObjectTakeDamage(engine::GameObject& target, float value);
    void LootBoxTakeDamage(engine::GameObject& target, int damage);
    int DoorMaterial(const engine::GameObject& door) const;

    static StructureHitSeam& Of(engine::World& world);
};

}  // namespace game
