/*
 * Turns taps on a queue widget into a cancel request for its position. Awake finds the parts and
 * hooks two clicks: one on the widget, which toggles the cancel button, and one on that button,
 * which sends slotIndex through the inventory's InventorySync. Picture, amount and time are
 * written from outside, when CraftManager draws the queue.
 */
#include "game/items/inventory/CraftQueueItemDetails.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void CraftQueueItemDetails::Configure(const engine::FieldReader& fields) {
    fields.Read("slotIndex", slotIndex);
}

void CraftQueueItemDetails::Awake() {
    engine::GameObject& self = GetGameObject();
    ui::Bind(self, "Image", itemImage);
    ui::Bind(self, "Amount", amountText);
    ui::Bind(self, "Time", timeText);
    ui::Bind(self, "Cancel", currentCancelBtn);
    ui::OnClick(&self, [this] { GetCurrentItem(); });
    ui::OnClick(currentCancelBtn.Get(), [this] { RemoveFromQueue(); });
    ui::Show(currentCancelBtn, false);
}

void CraftQueueItemDetails::GetCurrentItem() {
    if (engine::GameObject* cancel = currentCancelBtn.Get())
        cancel->SetActive(!cancel->ActiveSelf());
}

void CraftQueueItemDetails::RemoveFromQueue() {
    GetWorld().GetLog().Info("Cancel craft at queue position " + std::to_string(slotIndex));
    InventoryManager* inventory = inventoryManager.Get();
    // Without an inventory or its sync the tap is logged but nothing is sent. The widget isn't
    // changed here; it follows the queue at the next draw.
    if (InventorySync* sync = inventory ? inventory->inventorySync.Get() : nullptr)
        sync->SendRemoveCraftItem(slotIndex);
}

}  // namespace game
