#pragma once

#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ItemInHandSync;

// The hot bar: the selected slot and the hand models under `allWeapons` ("Fist" first, then
// one per `inHandName` of the item table, in the same order on every copy, so that a model is
// named on the wire by its position). The server's copy also notes the item of the last swing.
class QuickslotInventory : public engine::Component {
public:
    static constexpr std::string_view FistName = "Fist";
    static constexpr std::string_view BuildingPlanName = "BuildingPlan";

    engine::Ref<InventorySlot> currentSlot;  // the selected hot-bar slot, or none
    int currentSlotIndex = -1;
    engine::Ref<engine::GameObject> quickslotParent;  // its children are the hot-bar slots
    engine::Ref<engine::GameObject> allWeapons;       // parent of the hand models
    engine::Ref<engine::GameObject> itemInHand;       // the active hand model
    engine::Ref<ItemInHandSync> itemInHandSync;
    int itemInHandId = -1;  // the item held after the last test; -1 = the hand
    int checks = 0;         // tests run
    // Server: the item of the hot-bar slot the last swing named, noted before its wear.
    const Inventory_Script* swingItem = nullptr;

    // Shows the selected item's model (or "Fist"); a phone tells the server the active model.
    void CheckItemInHand();
    void HideItemInHand();
    void ShowItemInHand();

    // Hot-bar slot `index`; null outside the hot bar.
    InventorySlot* HotBarSlot(int index) const;
    int HotBarSize() const;
    // Hand model `index`; null outside the list.
    engine::GameObject* HandModel(int index) const;
    int HandModelCount() const;
    int ModelIndex(std::string_view name) const;  // -1 when no model has that name
    int ActiveModelIndex() const;                 // the last active model; -1 when none
    // Only model `index` is shown (none for an index outside the list).
    void ShowOnly(int index);
    // Whether a hot-bar slot holds an item whose hand model is `name`.
    bool HotBarHoldsModel(std::string_view name) const;

protected:
    void Awake() override;
};

}  // namespace game
