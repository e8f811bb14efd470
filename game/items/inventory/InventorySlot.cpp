/*
 * Keeps one slot's item with its amount, durability, ammunition and skin, and turns that state
 * into the texts, icon and bar fill a screen shows. Item changes go through SetItem, which tells
 * the owning inventory; Fill and Clear call it first and then write the remaining fields. The
 * redraw methods only compute strings and a fraction, and DrawWidgets copies the results into the
 * widgets found in Awake, so a redraw must come before the draw for new values to appear.
 */
#include "game/items/inventory/InventorySlot.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"

namespace game {

void InventorySlot::Awake() {
    engine::GameObject& self = GetGameObject();
    picture = self.GetComponent<engine::Image>();
    icon = self.FindChildComponent<engine::Image>("Icon");
    durabilityBar = self.FindChildComponent<engine::Image>("Durability");
    amountText = self.FindChildComponent<engine::Text>("Amount");
    ammoText = self.FindChildComponent<engine::Text>("Ammo");
    protection = self.FindChildComponent<engine::Text>("Protection");
}

void InventorySlot::DrawWidgets(const std::string* protectionText) {
    if (engine::Image* own = picture.Get()) {
        own->sprite = imageSprite;
        own->color = imageColor;
    }
    if (engine::Image* shown = icon.Get()) {
        shown->sprite = iconPicture;
        shown->color.a = iconAlpha;
    }
    if (engine::Image* bar = durabilityBar.Get()) bar->fillAmount = durabilityFill;
    if (engine::Text* text = amountText.Get()) text->text = itemAmountText;
    if (engine::Text* text = ammoText.Get()) text->text = itemAmmoText;
    // A null protectionText leaves the widget's present text in place.
    if (engine::Text* text = protection.Get(); text && protectionText) text->text = *protectionText;
}

MoveAndDropItem* InventorySlot::Handle() const {
    for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i)
        if (auto* handle = GetGameObject().Child(i)->GetComponent<MoveAndDropItem>()) return handle;
    return nullptr;
}

void InventorySlot::SetInventory(InventoryManager* owner) {
    inventory = owner;
}

void InventorySlot::SetItem(const Inventory_Script* held) {
    // The comparison is by pointer, so refilling a slot with the same definition, as when only the
    // amount changes, raises no SlotChanged.
    if (held == item) return;
    item = held;
    if (InventoryManager* owner = inventory.Get()) owner->SlotChanged();
}

void InventorySlot::Clear() {
    SetItem(nullptr);
    amount = 0;
    durability = -1;
    ammo = -1;
    activeSkinName.clear();
    isEmpty = true;
}

void InventorySlot::Fill(const Inventory_Script* held, int units, int itemHP,
                         const std::string& skin, int loadedAmmo) {
    // A SlotChanged raised here runs while the fields below still hold the previous stack's
    // values.
    SetItem(held);
    amount = units;
    durability = itemHP;
    ammo = loadedAmmo;
    activeSkinName = skin;
    isEmpty = false;
}

void InventorySlot::RedrawTexts() {
    if (item && item->maximumAmount == 1) itemAmountText.clear();
    // With 12 loaded and a capacity of 30 the text is "12/30"; an ammo of 0 still shows as "0/30".
    if (hasAmmoText)
        itemAmmoText = ammo == -1
                           ? std::string()
                           : std::to_string(ammo) + "/" + std::to_string(item ? item->capacity : 0);
    RedrawDurability();
}

void InventorySlot::RedrawDurability() {
    // The cast makes this a float division: 30 of 120 gives 0.25. Testing startDurability first
    // rules out a division by zero.
    durabilityFill = durability != -1 && item && item->startDurability > 0
                         ? static_cast<float>(durability) / item->startDurability
                         : 0.0f;
}

void InventorySlot::Configure(const engine::FieldReader& fields) {
    std::string kind;
    // Without this field clothType keeps its default None, and IsEquipment answers false.
    if (fields.Read("clothType", kind)) {
        auto parsed = ParseClothType(kind);
        if (!parsed) fields.Fail("clothType", "unknown cloth type '" + kind + "'");
        clothType = *parsed;
    }
    fields.Read("hasAmmoText", hasAmmoText);
}

}  // namespace game
