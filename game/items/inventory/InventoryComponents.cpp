/*
 * Ties each inventory component class to the text name it is registered under. The one function
 * makes a Register call per class and keeps no state of its own, so a component type joins the set
 * by an include above and a call below. The names are plain literals and do not follow a renamed
 * class.
 */
#include "game/items/inventory/InventoryComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/items/inventory/AutoDespawnItem.hpp"
#include "game/items/inventory/Bound.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/CraftQueueItemDetails.hpp"
#include "game/items/inventory/CraftQueueManager.hpp"
#include "game/items/inventory/CraftResourceDetails.hpp"
#include "game/items/inventory/DefaultMaterial.hpp"
#include "game/items/inventory/FillCraftItemDetails.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemInteractionPanel.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"
#include "game/items/inventory/MoveTarget.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/items/inventory/SplittingItemScript.hpp"
#include "game/items/inventory/SwitchingPanel.hpp"
#include "game/items/inventory/TriggerForPickUpItems.hpp"

namespace game {

void RegisterInventoryComponents(engine::ComponentTypes& types) {
    types.Register<InventorySlot>("InventorySlot");
    types.Register<Bound>("Bound");
    types.Register<DefaultMaterial>("DefaultMaterial");
    // Finds InventorySync, ClothAdder and CraftManager on its own object when it wakes, and checks
    // for each before using it. A character template therefore has to carry them beside it for
    // syncing and for the screen's control switching to happen.
    types.Register<InventoryManager>("InventoryManager");
    types.Register<InventorySync>("InventorySync");
    types.Register<CraftManager>("CraftManager");
    types.Register<FillCraftItemDetails>("FillCraftItemDetails");
    types.Register<CraftResourceDetails>("CraftResourceDetails");
    types.Register<CraftQueueManager>("CraftQueueManager");
    types.Register<CraftQueueItemDetails>("CraftQueueItemDetails");
    types.Register<SwitchingPanel>("SwitchingPanel");
    types.Register<MoveAndDropItem>("MoveAndDropItem");
    types.Register<Item>("Item");
    types.Register<AutoDespawnItem>("AutoDespawnItem");
    types.Register<ItemPickupManager>("ItemPickupManager");
    types.Register<TriggerForPickUpItems>("TriggerForPickUpItems");
    // Looked up on the character when a shot is paid: without it CmdCallDeductionAmmo returns
    // before opening the shot budget.
    types.Register<QuickslotInventory>("QuickslotInventory");
    types.Register<ClothAdder>("ClothAdder");
    types.Register<ItemInHandSync>("ItemInHandSync");
    // Its Configure reads the yields by field name, and a field that is absent leaves the member's
    // default in place.
    types.Register<GatherResources>("GatherResources");
    types.Register<ItemInteractionPanel>("ItemInteractionPanel");
    types.Register<SplittingItemScript>("SplittingItemScript");
    types.Register<MoveTarget>("MoveTarget");
}

}  // namespace game
