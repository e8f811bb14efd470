// The loot bag part of the station opener.
#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

void MainOpener::SyncNewLootInfoToActivePlayers(GeneralLootScript& bag) {
    const SlotDataList list(bag.loot);
    // The viewers are sent the list before the emptiness test runs, so they also receive the list
    // that has just become empty.
    for (MainOpener* opener : bag.LiveViewers())
        opener->SendTarget(&MainOpener::TargetOpenLootCallback, list);
    bag.CheckForEmptiness();
}

void MainOpener::ReleaseLoot() {
    Leave(targetLootObject);
}

void MainOpener::CmdCallOpenLoot(std::uint32_t targetId) {
    // OpenStation has already made this player a viewer when the list is sent, so later changes to
    // the bag arrive through SyncNewLootInfoToActivePlayers.
    if (GeneralLootScript* bag = OpenStation<GeneralLootScript>(targetId, targetLootObject))
        SendTarget(&MainOpener::TargetOpenLootCallback, SlotDataList(bag->loot));
}

void MainOpener::CmdCallCloseLoot() {
    ReleaseLoot();
}

// The phone sends only a slot index; the bag is the one the server recorded at opening. The index
// is checked against the list's present size, since another viewer may have changed the bag in the
// meantime.
void MainOpener::CmdRequestToTakeLoot(std::int32_t targetSlotIndex) {
    engine::GameObject* object = targetLootObject.Get();
    auto* bag =
        object && !object->IsDestroying() ? object->GetComponent<GeneralLootScript>() : nullptr;
    InventoryManager* inventory = inventoryManager.Get();
    if (!bag || !inventory || !InReach(*object) || targetSlotIndex < 0 ||
        targetSlotIndex >= static_cast<std::int32_t>(bag->loot.size()))
        return;
    // An emptied slot sends the new list to all viewers, and that call ends with the emptiness
    // test. When a rest is left, only the test runs here. The lambda holds the bare bag pointer,
    // so it must not outlive the bag.
    const TakeResult result = TakeSlotIntoInventory(
        *inventory, bag->loot[targetSlotIndex], [bag] { SyncNewLootInfoToActivePlayers(*bag); });
    if (result == TakeResult::Emptied)
        SyncNewLootInfoToActivePlayers(*bag);
    else if (result == TakeResult::RestLeft)
        bag->CheckForEmptiness();
}

void MainOpener::TryToTakeLoot(std::int32_t targetSlotIndex) {
    SendCommand(&MainOpener::CmdRequestToTakeLoot, targetSlotIndex);
}

// Rebuilds all the cells from each list received, both at opening and after every change, so no
// cell keeps data from an earlier list.
void MainOpener::TargetOpenLootCallback(const SlotDataList& _loot) {
    engine::World& world = GetWorld();
    if (!_parent) _parent = &world.CreateObject("LootCells", &GetGameObject());
    for (const auto& cell : itemsInLoot)
        if (LootSlot* slot = cell.Get()) world.Destroy(&slot->GetGameObject());
    itemsInLoot.clear();
    engine::Assets& assets = engine::Assets::Of(world);
    for (std::size_t i = 0; i < _loot.Size(); ++i) {
        engine::GameObject* made = assets.Instantiate(slotTemplate, _parent.Get());
        LootSlot* slot = made ? made->GetComponent<LootSlot>() : nullptr;
        // Without a usable cell from the template the loop stops, and the window is still opened
        // with the cells made so far.
        if (!slot) break;
        itemsInLoot.emplace_back(slot);
        slot->mainOpener = this;
        // This is the position in the server's list, which TryToTakeLoot sends back. Empty entries
        // therefore get a cell too; skipping them would shift the later indices.
        slot->slotIndex = static_cast<int>(i);
        const SlotData entry = _loot.At(i) ? *_loot.At(i) : SlotData{};
        const Inventory_Script* item = FindItemDefinition(world, entry.itemId);
        if (entry.itemId == -1 || !item) {
            slot->NullifyLootSlot();
            continue;
        }
        slot->amount = entry.amount;
        slot->durability = entry.itemHealth;
        slot->ammo = entry.ammo;
        slot->activeSkinName = entry.activeSkinName.value_or("");
        // A skin replaces the item's own icon by name: a skin "Red" asks for "RedIcon".
        slot->SetIcon(slot->activeSkinName.empty() ? item->icon : slot->activeSkinName + "Icon");
        slot->Show(*item);
    }
    EndFillingLootInfo();
}

}  // namespace game
