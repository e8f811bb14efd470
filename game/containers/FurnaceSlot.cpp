/*
 * Shows one furnace cell's item and amount, and passes a tap to the opener as the cell's index.
 * The fields are plain data, so a change to them becomes visible only when AutoShowSlotInfo runs
 * again.
 */
#include "game/containers/FurnaceSlot.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/Inventory_Script.hpp"

namespace game {

void FurnaceSlot::FindParts() {
    engine::GameObject& self = GetGameObject();
    // Parts are searched by child name only while unset, so references assigned beforehand win.
    if (!iconGO) iconGO = self.FindChildComponent<engine::Image>("Icon");
    if (!itemAmountText) itemAmountText = self.FindChildComponent<engine::Text>("Amount");
}

void FurnaceSlot::Awake() {
    engine::GameObject& self = GetGameObject();
    FindParts();
    if (auto* button = self.GetComponent<engine::Button>())
        button->onClick.AddListener([ref = engine::Ref<FurnaceSlot>(this)] {
            if (ref) ref->OnClick();
        });
}

void FurnaceSlot::AutoShowSlotInfo() {
    // The window fills its cells before it first opens, when the cells have not woken yet.
    FindParts();
    // Both conditions are needed: an item with amount 0 draws as empty, and the null test protects
    // the icon read below.
    const bool shown = item && amount > 0;
    if (engine::Text* text = itemAmountText.Get()) text->text = shown ? std::to_string(amount) : "";
    if (engine::Image* icon = iconGO.Get()) {
        icon->color = shown ? engine::Color::White() : engine::Color::Clear();
        if (shown)
            icon->sprite = item->icon;
        else
            icon->sprite.clear();
    }
}

void FurnaceSlot::OnClick() {
    if (amount <= 0) return;
    GetWorld().GetLog().Info("123123");
    // Only the index goes to the opener; the amount shown here serves just to ignore taps on empty
    // cells.
    if (MainOpener* opener = mainOpener.Get()) opener->TryToTakeResource(index);
}

}  // namespace game
