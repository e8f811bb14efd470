/*
 * Turns pointer events on a pick-up button into a pick-up request, unless a drag comes between
 * press and release.
 */
#include "game/items/inventory/ItemButtonInfo.hpp"

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"

namespace game {

void ItemButtonInfo::OnPointerDown() {
    requestToPressButton = true;
}

void ItemButtonInfo::OnDrag() {
    requestToPressButton = false;
}

void ItemButtonInfo::OnPointerUp() {
    if (!requestToPressButton) return;
    // Disarmed before the target is looked up, so a press is used up even when the item is gone.
    requestToPressButton = false;
    engine::GameObject* target = targetItemPickUp.Get();
    Item* item = target ? target->GetComponent<Item>() : nullptr;
    if (ItemPickupManager* manager = itemPickupManager.Get(); manager && item)
        manager->HandlePickUpItemButton(item, targetItemPickUpId);
}

}  // namespace game
