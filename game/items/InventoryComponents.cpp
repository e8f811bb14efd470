/*
 * Ties component names to the classes that implement them, in a single registration call covering
 * inventory, crafting, pick-up and worn-item components. The strings are written out separately
 * from the class names, so renaming a class leaves its registered name unchanged.
 */
#include "game/items/InventoryComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/items/AutoDespawnItem.hpp"
#include "game/items/CraftManager.hpp"
#include "game/items/InventoryManager.hpp"
#include "game/items/InventorySlot.hpp"
#include "game/items/InventorySync.hpp"
#include "game/items/Item.hpp"
#include "game/items/ItemPickupManager.hpp"
#include "game/items/MoveAndDropItem.hpp"
#include "game/items/TriggerForPickUpItems.hpp"
#include "game/player/ClothAdder.hpp"
#include "game/player/QuickslotInventory.hpp"

namespace game {

void RegisterInventoryComponents(engine::ComponentTypes& types) {
    types.Register<InventorySlot>("InventorySlot");
    types.Register<InventoryManager>("InventoryManager");
    types.Register<InventorySync>("InventorySync");
    types.Register<CraftManager>("CraftManager");
    types.Register<MoveAndDropItem>("MoveAndDropItem");
    types.Register<Item>("Item");
    types.Register<AutoDespawnItem>("AutoDespawnItem");
    types.Register<ItemPickupManager>("ItemPickupManager");
    types.Register<TriggerForPickUpItems>("TriggerForPickUpItems");
    // This class and ClothAdder come from the player folder, yet they are registered here with the
    // item components.
    types.Register<QuickslotInventory>("QuickslotInventory");
    types.Register<ClothAdder>("ClothAdder");
}

}  // namespace game
