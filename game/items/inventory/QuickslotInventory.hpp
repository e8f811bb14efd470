#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/present/Color.hpp"
#include "game/core/HeldItemLimits.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class InventoryManager;
class ItemInHandSync;

// The hot bar: the selected slot and the hand models under `allWeapons` ("Fist" first, then
// one per `inHandName` of the item table, in the same order on every copy, so that a model is
// named on the wire by its position). The server's copy also notes the item of the last swing.
class QuickslotInventory : public engine::Component, public HeldItemLimits {
public:
    static constexpr std::string_view FistName = "Fist";
    static constexpr std::string_view BuildingPlanName = "BuildingPlan";
    static constexpr std::string_view SatchelChargeName = "SatchelCharge";
    static constexpr std::string_view BuildingHammerName = "BuildingHammer";
    static constexpr int BandageItemId = 32;
    // The slot picture's colours, out of 255: selected, and not (a slot's first colour).
    static constexpr engine::Color SelectedColor{32 / 255.f, 79 / 255.f, 121 / 255.f, 185 / 255.f};
    static constexpr engine::Color UnselectedColor{27 / 255.f, 27 / 255.f, 29 / 255.f, 185 / 255.f};

    engine::Ref<InventorySlot> currentSlot;  // the selected hot-bar slot, or none
    int currentSlotIndex = -1;
    engine::Ref<engine::GameObject> quickslotParent;  // its children are the hot-bar slots
    engine::Ref<engine::GameObject> allWeapons;       // parent of the hand models
    engine::Ref<engine::GameObject> itemInHand;       // the active hand model
    engine::Ref<ItemInHandSync> itemInHandSync;
    engine::Ref<engine::Animator> anim;
    engine::Ref<InventoryManager> inventoryManager;
    std::string selectedSprite = "slot_selected";  // highlight of the selected slot
    // The placement preview of a placeable item: its usage template while shown, "" when not
    // (the preview draws from it once placement does).
    std::string objectToPlaceTemplate;
    int itemInHandId = -1;  // the item held after the last test; -1 = the hand
    int checks = 0;         // tests run
    // Server: the item of the hot-bar slot the last swing named, noted before its wear.
    const Inventory_Script* swingItem = nullptr;

    // Phone: hot-bar button `_index` was tapped (nothing while the inventory screen is open
    // but the index): selects the slot, starts the bandage, shows or hides the placement preview.
    void ClickAndSelectSlot(int _index);
    // Selects the slot; tapping the selected one again puts a non-food item away.
    void SelectSlot(InventorySlot* slot);
    void ShowPlacingObject();
    void HidePlacingObject();

    // Shows the selected item's model (or "Fist"); a phone tells the server the active model.
    void CheckItemInHand();
    void HideItemInHand();
    void ShowItemInHand();

    // Phone: puts the material with asset key `address` on the renderer once it has loaded.
    void LoadSkinMaterial(const std::string& address, engine::Ref<engine::MeshRenderer> renderer);

    // Hot-bar slot `index`; null outside the hot bar.
    InventorySlot* HotBarSlot(int index) const;
    int HotBarSize() const;
    // Hand model `index`; null outside the list.
    engine::GameObject* HandModel(int index) const;
    int HandModelCount() const;
    int ModelIndex(std::string_view name) const;  // -1 when no model has that name
    int ActiveModelIndex() const;                 // the last active model; -1 when none
    // Only model `index` is shown (none for an index outside the list), a bow with the piece
    // in its left hand.
    void ShowOnly(int index);
    // The held-model relay: model `index` is shown and is the one in the hand, on a copy that
    // does not choose its own (another player's, or the server's).
    void ShowRelayed(int index);
    // Whether a hot-bar slot holds an item whose hand model is `name`.
    bool HotBarHoldsModel(std::string_view name) const;
    // Whether a hot-bar slot holds item `itemId`.
    bool HotBarHoldsItem(int itemId) const;
    // Server: whether `slot` is a hot-bar slot whose item's hand model is the one shown.
    bool Holds(const InventorySlot& slot) const;
    // Server: the shown model's gathering damage and the range of the hot-bar item it shows.
    std::optional<NodeHit> NodeHitLimits() const override;

protected:
    void Awake() override;

private:
    // Phone: the slot's skin on the shown model, or the model's default look.
    void ShowLook(engine::GameObject& model, const InventorySlot& slot);
    engine::Routine SkinWhenRendererExists(engine::Ref<engine::GameObject> model,
                                           std::string material);

    engine::RoutineHandle skinRoutine;  // the last model's pending skin

    // The satchel charge's placement preview on this character, when it has one.
    void SetSatchelPreview(bool on);
};

}  // namespace game
