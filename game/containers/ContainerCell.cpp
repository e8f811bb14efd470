/*
 * Binds a cell to its child image and text, forwards button taps to the subclass's OnClick and
 * draws one container slot. Awake and Draw both look for the parts, so either may run first, and
 * parts that are already set are kept.
 */
#include "game/containers/ContainerCell.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

void ContainerCell::FindParts() {
    const auto& children = GetTransform().Children();
    if (!slotIcon && !children.empty()) slotIcon = children[0]->GetComponent<engine::Image>();
    if (!slotText && children.size() > 1) slotText = children[1]->GetComponent<engine::Text>();
}

void ContainerCell::Awake() {
    FindParts();
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        engine::Ref<ContainerCell> self(this);
        button->onClick.AddListener([self] {
            // The listener holds a Ref and tests it on each tap, because the button's event may
            // outlive the cell.
            if (self) self->OnClick();
        });
    }
}

void ContainerCell::Empty() {
    item = nullptr;
    amount = 0;
}

void ContainerCell::Draw(int itemId, int units) {
    // A window fills its cells before it first opens, when the cells have not woken yet.
    FindParts();
    // Id -1 skips the lookup; an id without a definition also gives null, so both take the
    // clearing path below.
    const Inventory_Script* shown = itemId == -1 ? nullptr : FindItemDefinition(GetWorld(), itemId);
    engine::Image* icon = slotIcon.Get();
    engine::Text* text = slotText.Get();
    if (!shown) {
        Empty();
        if (text) text->text.clear();
        if (icon) {
            icon->color = engine::Color::Clear();
            icon->sprite.clear();
        }
        return;
    }
    amount = units;
    item = shown;
    if (text) text->text = std::to_string(units);
    if (icon) {
        icon->color = engine::Color::White();
        icon->sprite = shown->icon;
    }
}

}  // namespace game
