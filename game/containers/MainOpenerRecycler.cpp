// The recycler part of the station opener.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

RecyclerLootScript* MainOpener::OpenRecycler() {
    engine::GameObject* object = targetRecyclerObject.Get();
    auto* recycler =
        object && !object->IsDestroying() ? object->GetComponent<RecyclerLootScript>() : nullptr;
    return recycler && InReach(*object) ? recycler : nullptr;
}

void MainOpener::ReleaseRecycler() {
    Leave(targetRecyclerObject);
}

void MainOpener::CmdCallOpenRecycler(std::uint32_t targetId) {
    if (!ContainerLookup::Find<RecyclerLootScript>(GetWorld(), targetId)) {
        GetWorld().GetLog().Info("Error, is no recycler on ray direction");
        return;
    }
    if (RecyclerLootScript* recycler =
            OpenStation<RecyclerLootScript>(targetId, targetRecyclerObject))
        recycler->SendListsTo(*this);
}

void MainOpener::CmdCallPutResourceInRecycler(std::int32_t inventorySlotIndex) {
    RecyclerLootScript* recycler = OpenRecycler();
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* slot = inventory ? inventory->SlotAt(inventorySlotIndex) : nullptr;
    if (recycler && slot) recycler->PutResource(*inventory, *slot);
}

void MainOpener::CmdRequestToTakeRecycled(std::int32_t targetSlotIndex) {
    RecyclerLootScript* recycler = OpenRecycler();
    InventoryManager* inventory = inventoryManager.Get();
    constexpr int Slots = RecyclerLootScript::SlotCount;
    if (!recycler || !inventory || targetSlotIndex < 0 || targetSlotIndex >= 2 * Slots) return;
    SlotData& slot = targetSlotIndex < Slots ? recycler->inputSlots[targetSlotIndex]
                                             : recycler->outputSlots[targetSlotIndex - Slots];
    if (slot.itemId == -1) {
        GetWorld().GetLog().Info("Take-0");
        return;
    }
    const TakeResult result = TakeSlotIntoInventory(
        *inventory, slot, [recycler] { recycler->SyncNewRecyclerInfoToActivePlayers(); });
    if (result != TakeResult::Nothing) recycler->SyncNewRecyclerInfoToActivePlayers();
}

void MainOpener::CmdTryToOnOffRecycler() {
    RecyclerLootScript* recycler = OpenRecycler();
    if (!recycler) return;
    if (recycler->isOn)
        recycler->OffRecycler();
    else
        recycler->StartRecycler();
}

void MainOpener::SendRecyclerLists(const SlotDataList& inputs, const SlotDataList& outputs) {
    if (Connected()) SendTarget(&MainOpener::TargetOpenRecyclerCallback, inputs, outputs);
}

void MainOpener::SendRecyclerIsOn(bool isOn) {
    if (Connected()) SendTarget(&MainOpener::TargetUpdateIsOnRecyclerUI, isOn);
}

// The owner's phone ----------------------------------------------------------------------------

void MainOpener::TryToTakeRecycled(std::int32_t targetSlotIndex) {
    SendCommand(&MainOpener::CmdRequestToTakeRecycled, targetSlotIndex);
}

void MainOpener::TargetOpenRecyclerCallback(const SlotDataList& _inputSlots,
                                            const SlotDataList& _outputSlots) {
    auto draw = [this](const std::vector<engine::Ref<LootSlot>>& cells, const SlotDataList& list) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            LootSlot* cell = cells[i].Get();
            if (!cell) continue;
            SlotData empty;
            empty.Reset();
            const SlotData* given = list.At(i);
            FillLootSlotFromSlotData(*cell, given ? *given : empty);
        }
    };
    draw(inputInRecycler, _inputSlots);
    draw(outputInRecycler, _outputSlots);
    EndFillingRecyclerInfo();
}

void MainOpener::TargetUpdateIsOnRecyclerUI(bool isOn) {
    PaintOnOff(onOffRecyclerBtnImage.Get(), onOffRecyclerBtnText.Get(), isOn);
}

}  // namespace game
