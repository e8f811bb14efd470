#include "game/items/inventory/QuickslotInventory.hpp"

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"

namespace game {

void QuickslotInventory::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!quickslotParent.Get()) quickslotParent = self.FindChild("Slots/HotBar");
    if (!allWeapons.Get()) allWeapons = self.FindChild("AllWeapons");
    itemInHandSync = self.GetComponent<ItemInHandSync>();
    itemInHand = HandModel(0);
}

void QuickslotInventory::CheckItemInHand() {
    const InventorySlot* slot = currentSlot.Get();
    itemInHandId = slot && slot->Item() ? slot->Item()->id : -1;
    ++checks;
    HideItemInHand();
    if (slot && slot->Item() && !slot->Item()->inHandName.empty()) ShowItemInHand();
    if (ItemInHandSync* sync = itemInHandSync.Get()) sync->SendActive(ActiveModelIndex());
}

void QuickslotInventory::HideItemInHand() {
    ShowOnly(0);
    itemInHand = HandModel(0);
}

void QuickslotInventory::ShowItemInHand() {
    const InventorySlot* slot = currentSlot.Get();
    if (!slot || !slot->Item()) return;
    const int index = ModelIndex(slot->Item()->inHandName);
    if (index < 0) return;  // without a model the hand stays empty
    ShowOnly(index);
    itemInHand = HandModel(index);
}

InventorySlot* QuickslotInventory::HotBarSlot(int index) const {
    engine::GameObject* parent = quickslotParent.Get();
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount())
        return nullptr;
    return parent->Child(static_cast<std::size_t>(index))->GetComponent<InventorySlot>();
}

int QuickslotInventory::HotBarSize() const {
    const engine::GameObject* parent = quickslotParent.Get();
    return parent ? static_cast<int>(parent->ChildCount()) : 0;
}

engine::GameObject* QuickslotInventory::HandModel(int index) const {
    engine::GameObject* parent = allWeapons.Get();
    if (!parent || index < 0 || index >= HandModelCount()) return nullptr;
    return parent->Child(static_cast<std::size_t>(index));
}

int QuickslotInventory::HandModelCount() const {
    const engine::GameObject* parent = allWeapons.Get();
    return parent ? static_cast<int>(parent->ChildCount()) : 0;
}

int QuickslotInventory::ModelIndex(std::string_view name) const {
    for (int i = 0; i < HandModelCount(); ++i)
        if (HandModel(i)->Name() == name) return i;
    return -1;
}

int QuickslotInventory::ActiveModelIndex() const {
    for (int i = HandModelCount() - 1; i >= 0; --i)
        if (HandModel(i)->ActiveSelf()) return i;
    return -1;
}

void QuickslotInventory::ShowOnly(int index) {
    for (int i = 0; i < HandModelCount(); ++i) HandModel(i)->SetActive(i == index);
}

bool QuickslotInventory::HotBarHoldsModel(std::string_view name) const {
    for (int i = 0; i < HotBarSize(); ++i) {
        const InventorySlot* slot = HotBarSlot(i);
        if (slot && slot->Item() && slot->Item()->inHandName == name) return true;
    }
    return false;
}

}  // namespace game
