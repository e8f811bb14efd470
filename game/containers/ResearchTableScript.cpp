/*
 * Keeps the two slots of a research table on the server and turns their contents into a learned
 * recipe. AddItem moves units in from an inventory, BeginResearch spends them, and both end in
 * SyncRTInfoToActivePlayers once a slot has changed. Refusals return before that point, so they
 * change nothing and send nothing. When the table is removed in play, OnDestroy spills what the
 * slots still hold.
 */
#include "game/containers/ResearchTableScript.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/StorageSpill.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/ItemIds.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/ResearchFiles.hpp"

namespace game {

// The ObjectInfo found here is what BeingDestroyed and OnDestroy consult later. The slots are
// numbered after they are emptied, 0 for the item and 1 for the scrap.
void ResearchTableScript::Awake() {
    record = GetGameObject().GetComponent<ObjectInfo>();
    inputItemSlot.Reset();
    inputItemSlot.slotIndex = 0;
    inputScrapSlot.Reset();
    inputScrapSlot.slotIndex = 1;
}

bool ResearchTableScript::BeingDestroyed() const {
    const ObjectInfo* info = record.Get();
    return GetGameObject().IsDestroying() || (info && info->RemovalStarted());
}

void ResearchTableScript::AddItem(InventoryManager& inventory, InventorySlot& slot) {
    const Inventory_Script* item = slot.Item();
    if (!item || slot.amount <= 0 || !item->researchable) return;
    // Scrap goes in as a whole stack with no upper limit here: 40 in the slot and 25 in the hand
    // make 65.
    if (item->id == ItemIds::Scrap) {
        if (inputScrapSlot.itemId != -1 && inputScrapSlot.itemId != ItemIds::Scrap) return;
        inputScrapSlot.itemId = ItemIds::Scrap;
        inputScrapSlot.amount += slot.amount;
        inventory.Nullify(slot);
    } else {
        // Without a recipe nothing could be learned: the unit would be used up for nothing.
        if (inputItemSlot.itemId != -1 || !item->craft) return;
        // The item slot holds a single unit, so durability and ammo are copied before the stack
        // shrinks. A stack of 5 keeps 4; a stack of 1 is cleared.
        inputItemSlot.itemId = item->id;
        inputItemSlot.amount = 1;
        inputItemSlot.itemHealth = slot.durability;
        inputItemSlot.ammo = slot.ammo;
        inputItemSlot.activeSkinName = std::string();
        if (slot.amount == 1) {
            inventory.Nullify(slot);
        } else {
            slot.amount -= 1;
            inventory.InventoryOneUpdate();
        }
    }
    SyncRTInfoToActivePlayers();
}

void ResearchTableScript::BeginResearch(MainOpener& opener) {
    engine::World& world = GetWorld();
    const Inventory_Script* item = FindItemDefinition(world, inputItemSlot.itemId);
    auto* crafts = opener.GetGameObject().GetComponent<CraftManager>();
    const auto* client = opener.GetGameObject().GetComponent<ClientInfo>();
    if (inputItemSlot.itemId == -1 || !item || !item->craft || !crafts || !client) return;
    // Having exactly the cost is enough: 30 scrap pays for a cost of 30.
    if (inputScrapSlot.itemId != ItemIds::Scrap || inputScrapSlot.amount < item->researchCost)
        return;
    // The account's record, not the character's list: a new character after a death knows
    // what the account has learned, and pays nothing again.
    const int recipe = item->craft->id;
    if (crafts->HasID(recipe) || client->PlayerId.empty() ||
        ResearchFiles::Of(world).Ids(client->PlayerId, world.GetLog()).contains(recipe))
        return;
    // Every check is behind this line, so a refused research costs nothing.
    crafts->AddID(recipe);
    inputItemSlot.Reset();
    // At a cost of 30, 50 scrap leaves 20, while exactly 30 resets the slot so that no scrap entry
    // with amount 0 remains.
    if (item->researchCost < inputScrapSlot.amount)
        inputScrapSlot.amount -= item->researchCost;
    else
        inputScrapSlot.Reset();
    SyncRTInfoToActivePlayers();
}

void ResearchTableScript::SyncRTInfoToActivePlayers() {
    for (MainOpener* opener : LiveViewers())
        opener->SendResearchSlots(inputItemSlot, inputScrapSlot);
}

void ResearchTableScript::OnDestroy() {
    if (!GetWorld().ServerActive()) return;
    activePlayers.clear();
    // Only a table removed in play spills; one that goes with its world makes nothing.
    const ObjectInfo* info = record.Get();
    if (!info || !info->RemovalStarted()) return;
    StorageSpill::SpillSlots(GetWorld(), GetTransform(), {inputItemSlot, inputScrapSlot},
                             "Research table");
}

}  // namespace game
