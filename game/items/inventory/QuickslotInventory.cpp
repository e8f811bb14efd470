/*
 * Turns a hot-bar tap into a marked slot, a shown hand model and a message to the server.
 * ClickAndSelectSlot passes the slot to SelectSlot, which moves the highlight and calls
 * CheckItemInHand; that falls back to model 0, shows the model the item names, and finally sends
 * the active position. ShowRelayed enters lower down, at ShowOnly, so a relayed model changes no
 * selection and sends nothing. Holds and NodeHitLimits read the model that is shown rather than
 * currentSlot, so they also work where the model was relayed.
 */
#include "game/items/inventory/QuickslotInventory.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/core/ExplosivePlacementSwitch.hpp"
#include "game/items/inventory/Bound.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"

namespace game {

// The two parents and the inventory are looked up when still unset, so references assigned earlier
// are kept. Model 0 counts as held until the first check.
void QuickslotInventory::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!quickslotParent.Get()) quickslotParent = self.FindChild("Slots/HotBar");
    if (!allWeapons.Get()) allWeapons = self.FindChild("AllWeapons");
    itemInHandSync = self.GetComponent<ItemInHandSync>();
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    itemInHand = HandModel(0);
}

void QuickslotInventory::ClickAndSelectSlot(int _index) {
    // The phone's animator comes with the body's model, after this component woke.
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    currentSlotIndex = _index;
    InventorySlot* slot = HotBarSlot(_index);
    InventoryManager* inventory = inventoryManager.Get();
    if (!slot || (inventory && inventory->isOpened)) return;
    SelectSlot(slot);
    if (const Inventory_Script* item = slot->Item()) {
        if (item->isConsumeable) {
            // The animation's event asks the server for the bandage of this slot.
            if (item->id == BandageItemId && inventory)
                inventory->StartBandage(inventory->IndexOf(slot));
            return;
        }
        // SelectSlot has just run, so the sprite tells whether this tap selected the slot or put
        // it away. A second tap on the same placeable item therefore goes on to hide the preview.
        if (item->isPlacementable && slot->imageSprite == selectedSprite)
            return ShowPlacingObject();
    }
    HidePlacingObject();
}

// `slot` must not be null. The old slot loses its highlight before the new one gets it, so a
// change of selection leaves one slot marked. Selecting and putting away both end in
// CheckItemInHand to make the hand follow; a second tap on food returns before that and changes
// nothing.
void QuickslotInventory::SelectSlot(InventorySlot* slot) {
    InventorySlot* selected = currentSlot.Get();
    if (selected && selected == slot) {
        const Inventory_Script* item = slot->Item();
        if (item && item->itemType == ItemType::Food) return;  // food stays selected
        slot->imageSprite.clear();
        slot->imageColor = UnselectedColor;
        currentSlot = nullptr;
        return CheckItemInHand();
    }
    if (selected) {
        selected->imageSprite.clear();
        selected->imageColor = UnselectedColor;
    }
    currentSlot = slot;
    slot->imageSprite = selectedSprite;
    slot->imageColor = SelectedColor;
    CheckItemInHand();
}

void QuickslotInventory::ShowPlacingObject() {
    const InventorySlot* slot = currentSlot.Get();
    objectToPlaceTemplate = slot && slot->Item() ? slot->Item()->itemTemplateForUsage : "";
}

void QuickslotInventory::HidePlacingObject() {
    objectToPlaceTemplate.clear();
}

// The order matters: hiding first resets the hand to model 0, so an item without an in-hand name
// or a matching model leaves that one active. The animator flag and the message to the server come
// last because both read the model that ended up shown.
void QuickslotInventory::CheckItemInHand() {
    const InventorySlot* slot = currentSlot.Get();
    itemInHandId = slot && slot->Item() ? slot->Item()->id : -1;
    ++checks;
    HideItemInHand();
    if (slot && slot->Item() && !slot->Item()->inHandName.empty()) ShowItemInHand();
    // The hammer's tools and the area question read the animator's "BHamInHand".
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = anim.Get()) {
        const engine::GameObject* model = itemInHand.Get();
        animator->SetBool("BHamInHand", model && model->Name() == BuildingHammerName);
    }
    if (ItemInHandSync* sync = itemInHandSync.Get()) sync->SendActive(ActiveModelIndex());
}

void QuickslotInventory::HideItemInHand() {
    // Stopped first, or a skin still waiting for the previous model's renderer could be loaded
    // after that model was put away.
    StopRoutine(skinRoutine);
    SetSatchelPreview(false);
    ShowOnly(0);
    itemInHand = HandModel(0);
    // The weapon logic stops what the hidden item was doing (a burst, a reload).
    GetGameObject().SendEvent("ItemInHandHidden");
}

void QuickslotInventory::ShowItemInHand() {
    const InventorySlot* slot = currentSlot.Get();
    if (!slot || !slot->Item()) return;
    const int index = ModelIndex(slot->Item()->inHandName);
    if (index < 0) return;  // without a model the hand stays empty
    ShowOnly(index);
    itemInHand = HandModel(index);
    // Skins and default looks are applied in the client role alone. `index` came from ModelIndex,
    // so HandModel cannot return null here.
    if (GetWorld().GetRole() == engine::World::Role::Client) ShowLook(*HandModel(index), *slot);
    if (slot->Item()->inHandName == SatchelChargeName) SetSatchelPreview(true);
}

void QuickslotInventory::SetSatchelPreview(bool on) {
    if (auto* preview = GetGameObject().GetComponent<ExplosivePlacementSwitch>())
        preview->SetExplosivePlacementEnabled(on);
}

// Negative indexes are refused before the cast, which would turn -1 into a huge unsigned number. A
// child without an InventorySlot also yields null, so callers test the result even for an index
// within HotBarSize.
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

// Searches from the end, so a later model wins over an earlier one: with models 0 and 3 both
// active the result is 3.
int QuickslotInventory::ActiveModelIndex() const {
    for (int i = HandModelCount() - 1; i >= 0; --i)
        if (HandModel(i)->ActiveSelf()) return i;
    return -1;
}

// An index such as -1 matches no model and hides them all. The piece in a bow's left hand has its
// own active state, so it is switched together with the bow.
void QuickslotInventory::ShowOnly(int index) {
    for (int i = 0; i < HandModelCount(); ++i) {
        engine::GameObject* model = HandModel(i);
        model->SetActive(i == index);
        if (const Bound* bow = model->GetComponent<Bound>())
            if (engine::GameObject* leftHand = bow->BoundInTheLeftHand.Get())
                leftHand->SetActive(i == index);
    }
}

void QuickslotInventory::ShowRelayed(int index) {
    ShowOnly(index);
    // What the hand holds drives the copy's sounds and effects (a reload, a bow's draw).
    itemInHand = HandModel(index);
}

bool QuickslotInventory::HotBarHoldsModel(std::string_view name) const {
    for (int i = 0; i < HotBarSize(); ++i) {
        const InventorySlot* slot = HotBarSlot(i);
        if (slot && slot->Item() && slot->Item()->inHandName == name) return true;
    }
    return false;
}

bool QuickslotInventory::HotBarHoldsItem(int itemId) const {
    for (int i = 0; i < HotBarSize(); ++i) {
        const InventorySlot* slot = HotBarSlot(i);
        if (slot && slot->Item() && slot->Item()->id == itemId) return true;
    }
    return false;
}

// Compares slots by address, so an equal item lying elsewhere in the inventory does not count.
// With no active model, ActiveModelIndex gives -1 and HandModel turns that into null, which ends
// in false.
bool QuickslotInventory::Holds(const InventorySlot& slot) const {
    const engine::GameObject* model = HandModel(ActiveModelIndex());
    if (!model || !slot.Item() || slot.Item()->inHandName != model->Name()) return false;
    for (int i = 0; i < HotBarSize(); ++i)
        if (HotBarSlot(i) == &slot) return true;
    return false;
}

// Damage comes from the shown model, range from the first hot-bar item that names it: if slots 2
// and 4 both do, slot 2 decides. The fist has no item to ask and returns with range 0. A model
// without GatherResources gives no limits.
std::optional<HeldItemLimits::NodeHit> QuickslotInventory::NodeHitLimits() const {
    const engine::GameObject* model = HandModel(ActiveModelIndex());
    const GatherResources* gather = model ? model->GetComponent<GatherResources>() : nullptr;
    if (!gather) return std::nullopt;
    NodeHit limits{static_cast<float>(gather->toolDamage), 0};
    if (model->Name() == FistName) return limits;
    for (int i = 0; i < HotBarSize(); ++i) {
        const InventorySlot* slot = HotBarSlot(i);
        if (slot && slot->Item() && slot->Item()->inHandName == model->Name()) {
            limits.range = slot->Item()->range;
            return limits;
        }
    }
    return std::nullopt;  // a model that no hot-bar item shows
}

}  // namespace game
