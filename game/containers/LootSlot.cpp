/*
 * Draws one loot cell and routes its tap to the station it belongs to. The owner of the window
 * fills the cell's fields and calls Show and SetIcon, or NullifyLootSlot to empty it. Each of
 * these finds the child parts first, so they work before Awake has run.
 */
#include "game/containers/LootSlot.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/Inventory_Script.hpp"

namespace game {

// Looks up only the parts that are still unset, so repeated calls keep what was found or assigned
// before.
void LootSlot::FindParts() {
    engine::GameObject& self = GetGameObject();
    if (!slotIcon) slotIcon = self.FindChildComponent<engine::Image>("Icon");
    if (!itemAmountText) itemAmountText = self.FindChildComponent<engine::Text>("Amount");
    if (!itemAmmoText) itemAmmoText = self.FindChildComponent<engine::Text>("Ammo");
    if (!durabilityImage) durabilityImage = self.FindChildComponent<engine::Image>("Durability");
}

void LootSlot::Awake() {
    engine::GameObject& self = GetGameObject();
    FindParts();
    // The listener holds a Ref and tests it, so a tap that comes after the cell is gone does
    // nothing.
    if (auto* button = self.GetComponent<engine::Button>())
        button->onClick.AddListener([ref = engine::Ref<LootSlot>(this)] {
            if (ref) ref->OnClick();
        });
}

void LootSlot::NullifyLootSlot() {
    // A window fills its cells before it first opens, when the cells have not woken yet.
    FindParts();
    item = nullptr;
    amount = 0;
    durability = -1;
    ammo = -1;
    activeSkinName.clear();
    if (engine::Text* text = itemAmountText.Get()) text->text.clear();
    if (engine::Text* text = itemAmmoText.Get()) text->text.clear();
    if (engine::Image* bar = durabilityImage.Get()) bar->fillAmount = 0;
    if (engine::Image* icon = slotIcon.Get()) {
        icon->color = engine::Color::White().WithAlpha(0);
        icon->sprite.clear();
    }
}

void LootSlot::SetIcon(const std::string& sprite) {
    FindParts();
    if (engine::Image* icon = slotIcon.Get()) {
        icon->color = engine::Color::White();
        icon->sprite = sprite;
    }
}

// Reads amount, ammo and durability from the cell, so they must be set beforehand, and keeps a
// pointer to `held`, which must outlive its use here. Durability 50 of 200 fills the bar to 0.25;
// more than the start stops at 1, and a negative durability or a start of 0 gives an empty bar.
void LootSlot::Show(const Inventory_Script& held) {
    FindParts();
    item = &held;
    if (engine::Text* text = itemAmountText.Get())
        text->text = held.maximumAmount == 1 ? "" : std::to_string(amount);
    if (engine::Text* text = itemAmmoText.Get())
        text->text = ammo == -1 ? "" : std::to_string(ammo) + "/" + std::to_string(held.capacity);
    if (engine::Image* bar = durabilityImage.Get())
        bar->fillAmount = durability < 0 || held.startDurability <= 0
                              ? 0
                              : std::min(1.f, static_cast<float>(durability) /
                                                  static_cast<float>(held.startDurability));
}

void LootSlot::OnClick() {
    MainOpener* opener = mainOpener.Get();
    if (!item || !opener) return;
    // The recycler flag is tested first and wins if both flags are set; with neither, the cell
    // belongs to a loot bag.
    if (isRecyclerSlot)
        opener->TryToTakeRecycled(slotIndex);
    else if (isRTSlot)
        opener->TryToTakeLootFromRT(slotIndex);
    else
        opener->TryToTakeLoot(slotIndex);
}

}  // namespace game
