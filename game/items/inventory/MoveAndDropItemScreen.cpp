// The handle under the finger on the owner's inventory screen. Nothing here changes a slot: taps
// and drops ask the server or the open container, whose push redraws the screen.
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/core/ContainerTaps.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInteractionPanel.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"

namespace game {

// Routes the press by the first screen flag that is set. The empty branches for graves and loot
// bags still end the chain; without them a press there would fall through to the last branch and
// lift the icon.
void MoveAndDropItem::PressSlot() {
    InventorySlot* slot = oldSlot.Get();
    InventoryManager* inventory = inventoryManager.Get();
    if (!slot || !slot->Item() || !inventory || !inventory->isOpened) return;
    const int position = inventory->IndexOf(slot);
    ContainerTaps* taps = ContainerTaps::Of(GetWorld());
    // The first open container decides; graves and loot bags only give.
    if (inventory->inStorageMenu) {
        if (taps) taps->PutIntoStorage(position);
    } else if (inventory->inCabinetMenu) {
        if (taps) taps->PutIntoCabinet(position);
    } else if (inventory->inGraveMenu) {
    } else if (inventory->inRepairBench) {
        if (taps) taps->Repair(position);
    } else if (inventory->inFurnace) {
        Lift();
    } else if (inventory->inLooting) {
    } else if (inventory->inRecycler) {
        // The recycler and the research table are given the slot's own slotIndex, while storage,
        // cabinet and repair bench get the position from IndexOf.
        if (taps) taps->PutIntoRecycler(slot->slotIndex);
    } else if (inventory->inRT) {
        if (taps) taps->PutIntoResearchTable(slot->slotIndex);
    } else {
        Lift();
        inventory->OpenItemInteractionPanel(*slot);
    }
}

// The furnace is the one container flag not tested here. DragSlot and ReleaseSlot ask again
// because the screen may have changed since the press. A true result also means that both
// references and the item exist, which lets those methods dereference them without another test.
bool MoveAndDropItem::CanDrag() const {
    const InventoryManager* inventory = inventoryManager.Get();
    const InventorySlot* slot = oldSlot.Get();
    return inventory && slot && slot->Item() && inventory->isOpened && !inventory->inStorageMenu &&
           !inventory->inCabinetMenu && !inventory->inGraveMenu && !inventory->inRepairBench &&
           !inventory->inLooting && !inventory->inRecycler && !inventory->inRT;
}

void MoveAndDropItem::DragSlot(engine::Vec2 delta) {
    if (!CanDrag() || !lifted) return;
    // The finger's delta is divided by the scale factor to get the rectangle's own units: with a
    // factor of 2, a delta of 10 moves the icon by 5.
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
        rect->anchoredPosition += delta / rect->ScaleFactor();
    if (ItemInteractionPanel* panel = inventoryManager->interactionPanel.Get()) panel->ClosePanel();
}

void MoveAndDropItem::ReleaseSlot(engine::GameObject* underFinger) {
    if (!CanDrag()) return;
    // Comes before the later returns, so the icon is back in its slot whether or not the drop
    // leads to anything.
    PutBack();
    InventoryManager& inventory = *inventoryManager;
    InventorySlot& dragged = *oldSlot;
    if (!underFinger) return;
    // In the furnace screen a resource stack dropped on a furnace cell goes into that cell.
    if (inventory.inFurnace) {
        ContainerTaps* taps = ContainerTaps::Of(GetWorld());
        // Without a ContainerTaps the cell is -1, so the test of the cell below also guards the
        // use of the pointer.
        const int cell = taps ? taps->FurnaceCellUnder(underFinger) : -1;
        if (cell >= 0 && dragged.Item() && dragged.Item()->itemType == ItemType::Resource)
            taps->PutResourceIntoFurnace(inventory.IndexOf(&dragged), cell);
        return;
    }
    InventorySlot* target = underFinger->GetComponentInParent<InventorySlot>();
    if (target && inventory.IndexOf(target) >= 0) {
        if (!MayMoveTo(*target)) return;
        ExchangeSlotData(*target);
        if (target->IsEquipment()) return;
    }
    if (dragged.amount <= 0) NullifySlotData1();
}

// The phone's own check before a request goes out. Worn equipment may go to an empty ordinary slot
// but not to another equipment slot, and an equipment slot takes a stack of its own clothType. The
// amount is not looked at here; the server's Fits also demands exactly one unit. The dragged slot
// must hold an item.
bool MoveAndDropItem::MayMoveTo(const InventorySlot& target) const {
    const InventorySlot& dragged = *oldSlot;
    if (dragged.IsEquipment() && !target.IsEquipment() && target.Item()) return false;
    if (dragged.IsEquipment() && target.IsEquipment()) return false;
    if (target.IsEquipment()) return target.clothType == dragged.Item()->clothType;
    return true;
}

// Does nothing when already lifted: a second lift would store the raised rectangle in `rest`, and
// PutBack would then restore the wrong place.
void MoveAndDropItem::Lift() {
    engine::GameObject& icon = GetGameObject();
    engine::GameObject* slot = icon.Parent();
    engine::GameObject* above = slot ? slot->Parent() : nullptr;
    auto* rect = icon.GetComponent<engine::RectTransform>();
    if (!above || !rect || lifted) return;
    // Up on the screen's own level it draws over every slot; the icon lets the finger through.
    rest = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    // The rectangle had to be saved before this call, since keeping the same place on screen under
    // another parent can change its values. If the slot's parent is itself at the top, the icon
    // goes directly under it.
    rect->SetParentKeepingScreenRect(above->Parent() ? above->Parent() : above);
    if (auto* image = icon.GetComponent<engine::Image>()) image->raycastTarget = false;
    lifted = true;
}

// Undoes Lift, and does nothing without one. The parent is restored before the rectangle because
// the saved values are relative to the slot.
void MoveAndDropItem::PutBack() {
    if (!lifted) return;
    lifted = false;
    engine::GameObject& icon = GetGameObject();
    if (InventorySlot* slot = oldSlot.Get()) icon.SetParent(&slot->GetGameObject(), false);
    if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rest.anchorMin;
        rect->anchorMax = rest.anchorMax;
        rect->pivot = rest.pivot;
        rect->anchoredPosition = rest.anchoredPosition;
        rect->sizeDelta = rest.sizeDelta;
    }
    if (auto* image = icon.GetComponent<engine::Image>()) {
        // Lift switched this off; left off, the icon would no longer be hit by the next press.
        image->raycastTarget = true;
        image->color.a = 1;
    }
}

}  // namespace game
