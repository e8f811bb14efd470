// The research table part of the station opener.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/ResearchTableScript.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

ResearchTableScript* MainOpener::OpenResearchTable() {
    engine::GameObject* object = targetResearchTableObject.Get();
    auto* table = object ? object->GetComponent<ResearchTableScript>() : nullptr;
    return table && !table->BeingDestroyed() && InReach(*object) ? table : nullptr;
}

void MainOpener::ReleaseResearchTable() {
    Leave(targetResearchTableObject);
}

void MainOpener::CmdCallOpenRTMenu(std::uint32_t targetId) {
    auto* table = ContainerLookup::Find<ResearchTableScript>(GetWorld(), targetId);
    if (!table || table->BeingDestroyed()) return;
    if (OpenStation<ResearchTableScript>(targetId, targetResearchTableObject))
        SendResearchSlots(table->inputItemSlot, table->inputScrapSlot);
}

void MainOpener::CmdCallPutItemInRT(std::int32_t inventorySlotIndex) {
    ResearchTableScript* table = OpenResearchTable();
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* slot = inventory ? inventory->SlotAt(inventorySlotIndex) : nullptr;
    if (table && slot) table->AddItem(*inventory, *slot);
}

void MainOpener::CmdRequestToTakeLootFromRT(std::int32_t targetSlotIndex) {
    ResearchTableScript* table = OpenResearchTable();
    InventoryManager* inventory = inventoryManager.Get();
    if (!table || !inventory) return;
    SlotData* slot = targetSlotIndex == 0   ? &table->inputItemSlot
                     : targetSlotIndex == 1 ? &table->inputScrapSlot
                                            : nullptr;
    if (!slot || slot->itemId == -1) {
        GetWorld().GetLog().Info("Take-0");
        return;
    }
    const TakeResult result =
        TakeSlotIntoInventory(*inventory, *slot, [table] { table->SyncRTInfoToActivePlayers(); });
    if (result != TakeResult::Nothing) table->SyncRTInfoToActivePlayers();
}

void MainOpener::CmdBeginResearchItem() {
    if (ResearchTableScript* table = OpenResearchTable()) table->BeginResearch(*this);
}

void MainOpener::SendResearchSlots(const SlotData& item, const SlotData& scrap) {
    if (Connected())
        SendTarget(&MainOpener::TargetOpenRTCallback, std::make_shared<SlotData>(item),
                   std::make_shared<SlotData>(scrap));
}

// The owner's phone ----------------------------------------------------------------------------

void MainOpener::TryToTakeLootFromRT(std::int32_t targetSlotIndex) {
    SendCommand(&MainOpener::CmdRequestToTakeLootFromRT, targetSlotIndex);
}

void MainOpener::OnBeginResearchButtonClick() {
    const LootSlot* cell = inputItem.Get();
    const Inventory_Script* item = cell ? cell->item : nullptr;
    if (!item) return;
    const auto* crafts = GetGameObject().GetComponent<CraftManager>();
    if (crafts && item->craft && crafts->HasID(item->craft->id)) {
        GetWorld().GetLog().Info("Already researched");
        return;
    }
    SendCommand(&MainOpener::CmdBeginResearchItem);
}

void MainOpener::TargetOpenRTCallback(const std::shared_ptr<SlotData>& _inputItemSlot,
                                      const std::shared_ptr<SlotData>& _inputScrapSlot) {
    SlotData empty;
    empty.Reset();
    DrawResearchCells(_inputItemSlot ? *_inputItemSlot : empty,
                      _inputScrapSlot ? *_inputScrapSlot : empty);
    EndFillingRTInfo();
}

void MainOpener::DrawResearchCells(const SlotData& item, const SlotData& scrap) {
    LootSlot* itemCell = inputItem.Get();
    LootSlot* scrapCell = inputScrap.Get();
    if (itemCell) FillLootSlotFromSlotData(*itemCell, item);
    if (scrapCell) FillLootSlotFromSlotData(*scrapCell, scrap);
    const Inventory_Script* shown = itemCell ? itemCell->item : nullptr;
    if (engine::Text* text = researchCostText.Get())
        text->text = shown ? "x" + std::to_string(shown->researchCost) : "N/A";
    const int scrapAmount = scrapCell && scrapCell->item ? scrapCell->amount : 0;
    if (engine::GameObject* button = beginResearchBtn.Get())
        button->SetActive(shown && scrapAmount >= shown->researchCost);
}

}  // namespace game
