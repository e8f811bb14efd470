/*
 * Turns an item's values into a spawned network object: amount and template are checked first,
 * then the template is spawned, and last its Item component is filled in.
 */
#include "game/containers/WorldItemDrop.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/Item.hpp"

namespace game {

engine::GameObject* DropWorldItem(engine::World& world, const Inventory_Script& item, int amount,
                                  int durability, int ammo, const engine::Vec3& position,
                                  const engine::Quat& rotation) {
    // Zero or a negative amount gives null without a log line.
    if (amount < 1) return nullptr;
    if (item.itemTemplate.empty() || !engine::Assets::Of(world).Contains(item.itemTemplate)) {
        world.GetLog().Warning("no world template for item " + item.itemName + ": " +
                               std::to_string(amount) + " lost");
        return nullptr;
    }
    // Hidden: clients build it from world streaming.
    engine::GameObject* object = engine::NetworkServer::Of(world).Spawn(item.itemTemplate, position,
                                                                        rotation, {.hidden = true});
    if (!object) return nullptr;
    // A spawned object without an Item component is still returned, with none of these values
    // applied.
    if (Item* worldItem = object->GetComponent<Item>()) {
        worldItem->assetReferenceName = item.itemTemplate;
        // Stores the address of the caller's `item`, not a copy, so it must outlive the world
        // item; a pointer already set is kept.
        if (!worldItem->item) worldItem->item = &item;
        worldItem->amount = amount;
        worldItem->durability = durability;
        worldItem->activeSkinName.clear();
        worldItem->ammo = ammo;
    }
    return object;
}

}  // namespace game
