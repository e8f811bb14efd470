/*
 * Feeds a character's pick-up list from a trigger volume. Awake finds the manager on a parent, and
 * enter and exit events do nothing while that reference is empty.
 */
#include "game/items/TriggerForPickUpItems.hpp"

#include "engine/core/GameObject.hpp"
#include "game/items/ItemPickupManager.hpp"

namespace game {

void TriggerForPickUpItems::Awake() {
    itemPickupManager = GetGameObject().GetComponentInParent<ItemPickupManager>();
}

void TriggerForPickUpItems::OnTriggerEnter(engine::Collider& other) {
    if (ItemPickupManager* manager = itemPickupManager.Get()) manager->AddToPickUpList(other);
}

void TriggerForPickUpItems::OnTriggerExit(engine::Collider& other) {
    if (ItemPickupManager* manager = itemPickupManager.Get()) manager->RemoveFromPickUpList(other);
}

}  // namespace game
