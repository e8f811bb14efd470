#include "game/items/inventory/InventorySlot.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"

namespace game {

MoveAndDropItem* InventorySlot::Handle() const {
    for (std::size_t i = 0; i < GetGameObject().ChildCount(); ++i)
        if (auto* handle = GetGameObject().Child(i)->GetComponent<MoveAndDropItem>()) return handle;
    return nullptr;
}

void InventorySlot::Clear() {
    item = nullptr;
    amount = 0;
    durability = -1;
    ammo = -1;
    activeSkinName.clear();
    isEmpty = true;
}

void InventorySlot::Fill(const Inventory_Script* held, int units, int itemHP,
                         const std::string& skin, int loadedAmmo) {
    item = held;
    amount = units;
    durability = itemHP;
    ammo = loadedAmmo;
    activeSkinName = skin;
    isEmpty = false;
}

void InventorySlot::RedrawTexts() {
    if (item && item->maximumAmount == 1) itemAmountText.clear();
    if (hasAmmoText)
        itemAmmoText = ammo == -1
                           ? std::string()
                           : std::to_string(ammo) + "/" + std::to_string(item ? item->capacity : 0);
    RedrawDurability();
}

void InventorySlot::RedrawDurability() {
    durabilityFill = durability != -1 && item && item->startDurability > 0
                         ? static_cast<float>(durability) / item->startDurability
                         : 0.0f;
}

void InventorySlot::Configure(const engine::FieldReader& fields) {
    std::string kind;
    if (fields.Read("clothType", kind)) {
        auto parsed = ParseClothType(kind);
        if (!parsed) fields.Fail("clothType", "unknown cloth type '" + kind + "'");
        clothType = *parsed;
    }
    fields.Read("hasAmmoText", hasAmmoText);
}

}  // namespace game
