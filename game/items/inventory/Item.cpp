/*
 * Gives a world item its definition by looking up its authored name when it awakes, and takes its
 * pick-up button off the list when it is destroyed.
 */
#include "game/items/inventory/Item.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/items/inventory/ItemButtonInfo.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

void Item::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("item", itemName);
}

void Item::Awake() {
    // An item that already has a definition keeps it, and an empty name is passed over without an
    // error.
    if (itemName.empty() || item) return;
    item = FindItemDefinition(GetWorld(), itemName);
    if (!item)
        GetWorld().GetLog().Error("world item '" + GetGameObject().Name() + "': no item named '" +
                                  itemName + "'");
}

void Item::OnDestroy() {
    // A copy the streaming takes away takes its pick-up button along.
    engine::GameObject* button = targetButton.Get();
    // For an item without a button the chain ends in null and nothing is removed.
    ItemButtonInfo* info = button ? button->GetComponent<ItemButtonInfo>() : nullptr;
    if (ItemPickupManager* manager = info ? info->itemPickupManager.Get() : nullptr)
        manager->RemoveButton(*info);
}

}  // namespace game
