/*
 * Carries a pick-up from touch to inventory across two machines. On the owner's phone, touched
 * items become buttons, and a released button sends the item's network id with the room the local
 * inventory has. The server finds the item by that id, checks streaming and distance, works out
 * the amount again from its own state and moves the units. What is left is synced to the clients,
 * and an item with nothing left is removed from the world.
 */
#include "game/items/inventory/ItemPickupManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemButtonInfo.hpp"
#include "game/items/inventory/TriggerForPickUpItems.hpp"

namespace game {
namespace {

// Reduces a box's half sizes to one radius for WithinReach: (0.5, 2, 0.5) gives 2.
float Largest(const engine::Vec3& v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

ItemPickupManager::ItemPickupManager() {
    // One per tap on a pick-up button.
    RegisterCommand("CmdAddPickedUpItem", &ItemPickupManager::CmdAddPickedUpItem,
                    engine::CallBudget::Calls(20, 40));
}

void ItemPickupManager::Awake() {
    add = GetGameObject().GetComponent<InventoryManager>();
}

void ItemPickupManager::Start() {
    itemPickupPanelShown = false;
    mainItemPickupPanelShown = false;
    InventoryIsFullPunelShown = false;
}

// A process that also runs the server is ruled out even when it owns the character, so the list
// exists on pure clients only.
bool ItemPickupManager::OnOwnersPhone() const {
    return !GetWorld().ServerActive() && IsClient() && IsOwned();
}

void ItemPickupManager::FixedUpdate() {
    if (!OnOwnersPhone()) return;
    const InventoryManager* inventory = add.Get();
    // The list hides while the inventory screen is open, but its buttons stay and show again once
    // the screen closes.
    const bool shown = !(inventory && inventory->isOpened) && !itemButtons.empty();
    itemPickupPanelShown = shown;
    mainItemPickupPanelShown = shown;
}

void ItemPickupManager::AddToPickUpList(engine::Collider& other) {
    if (!OnOwnersPhone()) return;
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag("ItemPickup")) return;
    Item* worldItem = object.GetComponentInParent<Item>();
    auto* identity =
        worldItem ? worldItem->GetGameObject().GetComponent<MyNetworkIdentity>() : nullptr;
    // A second collider of an item already listed adds no second button.
    if (!identity || !worldItem->item || worldItem->targetButton) return;

    engine::GameObject& buttonObject = GetWorld().CreateObject("ItemButton", &GetGameObject());
    auto& button = buttonObject.AddComponent<ItemButtonInfo>();
    button.targetItemPickUp = &worldItem->GetGameObject();
    button.targetItemPickUpId = identity->netId;
    button.itemPickupManager = this;
    button.nameText = worldItem->item->itemName;
    button.iconPicture = worldItem->item->icon;
    button.iconAlpha = 1;
    // A tool shows no count; other kinds show the amount at the moment of touching.
    button.amountText =
        worldItem->item->itemType == ItemType::Tool ? "" : std::to_string(worldItem->amount);
    // This link keeps the item from being listed twice, and it is how RemoveFromPickUpList and
    // Item::OnDestroy find the button again.
    worldItem->targetButton = &buttonObject;
    itemButtons.emplace_back(&button);
}

void ItemPickupManager::RemoveFromPickUpList(engine::Collider& other) {
    if (!OnOwnersPhone()) return;
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag("ItemPickup")) return;
    Item* worldItem = object.GetComponentInParent<Item>();
    engine::GameObject* buttonObject = worldItem ? worldItem->targetButton.Get() : nullptr;
    if (auto* button = buttonObject ? buttonObject->GetComponent<ItemButtonInfo>() : nullptr)
        RemoveButton(*button);
}

void ItemPickupManager::RemoveButton(ItemButtonInfo& button) {
    // The entry leaves the list before its object is destroyed, and references that have already
    // gone dead are swept out with it, so the empty test below counts live buttons only.
    std::erase_if(itemButtons, [&](const engine::Ref<ItemButtonInfo>& listed) {
        return listed.Target() == &button || !listed;
    });
    GetWorld().Destroy(&button.GetGameObject());
    // With the last button gone the panels hide at once instead of waiting for the next
    // FixedUpdate.
    if (!itemButtons.empty()) return;
    itemPickupPanelShown = false;
    mainItemPickupPanelShown = false;
}

void ItemPickupManager::HandlePickUpItemButton(Item* itemObject, std::uint32_t itemNetId) {
    engine::World& world = GetWorld();
    world.GetLog().Info("Try pick up");
    const InventoryManager* inventory = add.Get();
    if (!itemObject || !itemObject->item || !inventory) return;
    // The phone's own room is only a first estimate; the server limits the request again by its
    // own inventory.
    const int room = inventory->RoomFor(*itemObject->item);
    if (room > 0) {
        SendCommand(&ItemPickupManager::CmdAddPickedUpItem, itemNetId, room);
        return;
    }
    InventoryIsFullPunelShown = true;
    StartRoutine(HideFullPanel());
    world.GetLog().Info("Inventory is FULL!!!");
}

engine::Routine ItemPickupManager::HideFullPanel() {
    co_await engine::WaitSeconds{FullPanelSeconds};
    InventoryIsFullPunelShown = false;
}

// Server ---------------------------------------------------------------------------------------

bool ItemPickupManager::WithinReach(engine::GameObject& worldItem) {
    auto* trigger = GetGameObject().GetComponentInChildren<TriggerForPickUpItems>(true);
    auto* volume = trigger ? trigger->GetGameObject().GetComponent<engine::Collider>() : nullptr;
    if (!volume) return false;
    // The bounds below come from physics, so transforms moved since the last step must be brought
    // in first.
    engine::PhysicsWorld::Of(GetWorld()).SyncTransforms();
    const engine::Bounds reach = volume->GetBounds();
    auto* body = worldItem.GetComponent<engine::Collider>();
    // An item without a collider counts as a point at its position, with zero extents.
    const engine::Bounds target =
        body ? body->GetBounds() : engine::Bounds{worldItem.GetTransform().Position(), {}};
    // Compares the distance between centres with the sum of both radii and the tolerance. With
    // largest extents of 1.5 and 0.25 the limit is 1.5 + 0.25 + 1 = 2.75, so an item 2.5 away
    // passes and one 3 away does not.
    return glm::length(reach.center - target.center) <=
           Largest(reach.extents) + Largest(target.extents) + ReachTolerance;
}

void ItemPickupManager::CmdAddPickedUpItem(std::uint32_t itemNetworkId, std::int32_t targetAmount) {
    engine::World& world = GetWorld();
    InventoryManager* inventory = add.Get();
    if (!inventory || targetAmount < 1) return;
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(itemNetworkId);
    if (!identity) return;
    engine::GameObject& object = identity->GetGameObject();
    Item* worldItem = object.GetComponent<Item>();
    // An item already being destroyed or without units is refused, so a late request cannot take
    // it a second time.
    if (object.IsDestroying() || !worldItem || !worldItem->item || worldItem->amount < 1) return;
    WorldObjectStreaming* streaming = WorldObjectStreaming::Of(world);
    if (!streaming || !streaming->IsStreamedBy(OwnerConnection(), object)) return;
    if (!WithinReach(object)) return;

    const Inventory_Script* kind = worldItem->item;
    // The smallest of the three limits wins: asked for 50, with 30 on the ground and room for 20,
    // it takes 20.
    const int take = std::min({targetAmount, worldItem->amount, inventory->RoomFor(*kind)});
    if (take < 1) return;
    // The loaded ammunition goes along only with the whole item.
    const int ammo = take == worldItem->amount ? worldItem->ammo : -1;
    const int rest =
        inventory->AddItem(kind, take, worldItem->durability, worldItem->activeSkinName, ammo);
    // AddItem returns the units it could not place, and only the placed ones leave the ground.
    // Taking 20 of 30 with a rest of 5 removes 15, so 15 stay and the new amount is synced.
    worldItem->amount -= take - rest;
    if (worldItem->amount > 0)
        streaming->SyncItemAmount(object, worldItem->amount);
    else
        WorldObjectStreaming::Remove(world, object);
}

}  // namespace game
