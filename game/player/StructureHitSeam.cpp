/*
 * Records hits on structures and loot boxes in one per-world instance, and forwards loot box
 * damage to the box itself.
 */
#include "game/player/StructureHitSeam.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/containers/BoxBreaker.hpp"

namespace game {

void StructureHitSeam::ObjectTakeDamage(engine::GameObject& target, float value) {
    objectHits.push_back({&target, value});
}

void StructureHitSeam::LootBoxTakeDamage(engine::GameObject& target, int damage) {
    lootBoxHits.push_back({&target, static_cast<float>(damage)});
    // A target without a BoxBreaker is still recorded above.
    if (auto* box = target.GetComponent<BoxBreaker>()) box->TakeHit(damage);
}

// Answers 0 while no doorMaterial callback is set.
int StructureHitSeam::DoorMaterial(const engine::GameObject& door) const {
    return doorMaterial ? doorMaterial(door) : 0;
}

StructureHitSeam& StructureHitSeam::Of(engine::World& world) {
    return world.Statics<StructureHitSeam>();
}

}  // namespace game
