/*
 * Gives the owner's CraftManager the level of this workbench on entering the zone and puts it back
 * to 0 on leaving. Both handlers filter colliders through OwnCrafting, and the entry keeps the
 * CraftManager in craftManager for the exit to use.
 */
#include "game/player/DetectWBLevel.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Collider.hpp"
#include "game/items/inventory/CraftManager.hpp"

namespace game {

namespace {
// Only the owner's own character, the one on the layer that ray casts skip.
CraftManager* OwnCrafting(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != engine::Layers::IgnoreRaycast) return nullptr;
    return object.GetComponent<CraftManager>();
}
}  // namespace

void DetectWBLevel::Configure(const engine::FieldReader& fields) {
    fields.Read("WorkBenchLevel", WorkBenchLevel);
}

void DetectWBLevel::OnTriggerEnter(engine::Collider& other) {
    CraftManager* crafting = OwnCrafting(other);
    if (!crafting) return;
    craftManager = crafting;
    crafting->currentWBlevel = WorkBenchLevel;
}

void DetectWBLevel::OnTriggerExit(engine::Collider& other) {
    if (!OwnCrafting(other)) return;
    // Resets the one remembered on entry, and does nothing if that reference is empty by now.
    if (CraftManager* crafting = craftManager.Get()) crafting->currentWBlevel = 0;
}

}  // namespace game
