/*
 * Hands each collider that enters or leaves the pick-up volume to the ItemPickupManager found
 * through the parents, without filtering for items here; with no manager the events are dropped.
 */
#include "game/items/inventory/TriggerForPickUpItems.hpp"

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"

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
