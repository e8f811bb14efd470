/*
 * Copies the pictures, colours, text and fill kept by one hot-bar slot into the button's widgets
 * each frame, and passes a tap on to the hot bar.
 */
#include "game/player/HotBarButton.hpp"

#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {

void HotBarButton::Click() {
    if (QuickslotInventory* hotBar = quickslotInventory.Get())
        hotBar->ClickAndSelectSlot(slotIndex);
}

void HotBarButton::Update() {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const InventorySlot* slot = hotBar ? hotBar->HotBarSlot(slotIndex) : nullptr;
    // Without a slot the widgets keep what they last showed.
    if (!slot) return;
    if (engine::Image* image = background.Get()) {
        image->sprite = slot->imageSprite;
        image->color = slot->imageColor;
    }
    if (engine::Image* image = icon.Get()) {
        image->sprite = slot->iconPicture;
        // Only the alpha follows the slot; the icon keeps its own tint.
        image->color = image->color.WithAlpha(slot->iconAlpha);
    }
    // An empty ammunition text falls back to the amount.
    if (engine::Text* text = amount.Get())
        text->text = slot->hasAmmoText && !slot->itemAmmoText.empty() ? slot->itemAmmoText
                                                                      : slot->itemAmountText;
    if (engine::Image* bar = durability.Get()) bar->fillAmount = slot->durabilityFill;
}

}  // namespace game
