// The hub's part of a death: the grave, and the player objects that outlive the body.
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

// Reads both the position and the slots from the body, so it must run while the character still
// exists. The slots are emptied only once a grave with its script is there to take them; a failed
// spawn costs the player nothing.
void GameMultiplayerManager::SpawnGrave(PlayerInfo& targetPlayer) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(world, "void GameMultiplayerManager::SpawnGrave(PlayerInfo)"))
        return;
    engine::GameObject* body = targetPlayer.playerCharacterObject.Get();
    auto* inventory = body ? body->GetComponent<InventoryManager>() : nullptr;
    if (!inventory) return;
    // Hidden: clients build it from world streaming.
    engine::GameObject* grave = engine::NetworkServer::Of(world).Spawn(
        graveTemplate, body->GetTransform().Position(), engine::Identity(), {.hidden = true});
    auto* script = grave ? grave->GetComponent<GraveLootScript>() : nullptr;
    // Catches a spawn that failed and a template without GraveLootScript; in the second case the
    // useless object is removed again.
    if (!script) {
        if (grave) engine::NetworkServer::Of(world).Destroy(*grave);
        world.GetLog().Error("SpawnGrave: no grave template \"" + graveTemplate + "\"");
        return;
    }
    // Empty slots get an entry too, so the layout survives: a null slot 2 gives slotIndex 2,
    // itemId -1, amount 0, itemHealth -1 and ammo -1.
    for (std::size_t i = 0; i < inventory->slots.size(); ++i) {
        InventorySlot* slot = inventory->slots[i].Get();
        SlotData entry;
        entry.slotIndex = static_cast<int>(i);
        entry.itemId = slot && slot->Item() ? slot->Item()->id : -1;
        entry.amount = slot ? slot->amount : 0;
        entry.itemHealth = slot ? slot->durability : -1;
        entry.ammo = slot ? slot->ammo : -1;
        entry.activeSkinName = slot ? slot->activeSkinName : std::string();
        script->itemsList.push_back(std::move(entry));
        // Cleared after its values are copied, so the items are not left in both places.
        if (slot) slot->Clear();
    }
    inventory->InventoryOneUpdate();
}

// Must run before the body is destroyed, or the player objects parented to it go with it.
void GameMultiplayerManager::KeepPlayerObjects(engine::GameObject& character) {
    std::vector<engine::GameObject*> players;
    for (std::size_t i = 0; i < character.ChildCount(); ++i)
        if (engine::GameObject* child = character.Child(i);
            child && child->GetComponent<PlayerManager>())
            players.push_back(child);
    // Detaching shortens the child list, which would make the index loop above skip children, so
    // the players are collected first.
    for (engine::GameObject* player : players) player->SetParent(nullptr, true);
}

}  // namespace game
