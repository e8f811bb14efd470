// The craft queue's remote calls on the inventory's network side.
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventorySync.hpp"

namespace game {

void InventorySync::RegisterCraftCalls() {
    // The open craft menu asks every frame; five small answers ten times a second suffice.
    RegisterCommand("CmdSyncMyCraft", &InventorySync::CmdSyncMyCraft,
                    engine::CallBudget::Query(10));
    RegisterTargetRpc("TargetSendCraftInfo", &InventorySync::TargetSendCraftInfo);
    // One per press of the craft button or of a queue position's cancel button.
    constexpr auto kCraftActions = engine::CallBudget::Calls(5, 10);
    RegisterCommand("CmdRequestToAddCraftItem", &InventorySync::CmdRequestToAddCraftItem,
                    kCraftActions);
    RegisterCommand("CmdRequestToRemoveCraftItem", &InventorySync::CmdRequestToRemoveCraftItem,
                    kCraftActions);
}

void InventorySync::CmdSyncMyCraft() {
    CraftManager* crafts = craftManager.Get();
    if (!crafts) return;
    // The phone keeps what it was sent: a position it already holds as it is goes again only
    // when it changed, which leaves its queue exactly as a full answer would.
    const engine::ConnectionId phone = OwnerConnection();
    for (int i = 0; i < CraftManager::QueueSize; ++i) {
        if (!crafts->PhoneLacks(i, phone)) continue;
        const ServerQueueSlot& position = crafts->craftQueue[static_cast<std::size_t>(i)];
        if (SendTarget(&InventorySync::TargetSendCraftInfo, i, position.currSlotCraftItemId,
                       position.currSlotAmountItems,
                       static_cast<std::int32_t>(position.currCraftTime)))
            crafts->SentToPhone(i, phone);
    }
}

void InventorySync::TargetSendCraftInfo(std::int32_t curSlotIndex, std::int32_t CraftItemId,
                                        std::int32_t SlotAmountItems, std::int32_t CraftTime) {
    CraftManager* crafts = craftManager.Get();
    if (!crafts || curSlotIndex < 0 || curSlotIndex >= CraftManager::QueueSize) return;
    ServerQueueSlot& position = crafts->craftQueue[static_cast<std::size_t>(curSlotIndex)];
    position.currSlotCraftItemId = CraftItemId;
    position.currSlotAmountItems = SlotAmountItems;
    if (curSlotIndex == 0) position.currCraftTime = CraftTime;
}

void InventorySync::CmdRequestToAddCraftItem(std::int32_t craftItemId,
                                             std::int32_t craftItemsAmount) {
    if (CraftManager* crafts = craftManager.Get())
        crafts->RequestToAddCraftItem(craftItemId, craftItemsAmount);
}

void InventorySync::CmdRequestToRemoveCraftItem(std::int32_t queueSlotIndex) {
    if (CraftManager* crafts = craftManager.Get()) crafts->RequestToRemoveCraftItem(queueSlotIndex);
}

void InventorySync::SendSyncMyCraft() {
    SendCommand(&InventorySync::CmdSyncMyCraft);
}

void InventorySync::SendAddCraftItem(int craftItemId, int craftItemsAmount) {
    SendCommand(&InventorySync::CmdRequestToAddCraftItem, craftItemId, craftItemsAmount);
}

void InventorySync::SendRemoveCraftItem(int queueSlotIndex) {
    SendCommand(&InventorySync::CmdRequestToRemoveCraftItem, queueSlotIndex);
}

}  // namespace game
