#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes the inventory's and the world items' components available to templates:
// "InventorySlot", "InventoryManager", "InventorySync", "MoveAndDropItem", "Item",
// "AutoDespawnItem", "ItemPickupManager", "TriggerForPickUpItems", and the first forms of
// "QuickslotInventory" and "ClothAdder".
void RegisterInventoryComponents(engine::ComponentTypes& types);

}  // namespace game
