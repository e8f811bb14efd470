#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {
class GameObject;
}

namespace game {

class InventoryManager;
class InventorySlot;

// The drag handle on the icon of every inventory slot. Every removal of a whole stack goes
// through its NullifySlotData1, and moves between slots through its ExchangeSlotData. On the
// owner's phone a finger on the icon taps, drags and drops the stack on the inventory screen.
class MoveAndDropItem : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<InventorySlot> oldSlot;  // the slot this handle sits on
    engine::Ref<InventoryManager> inventoryManager;

    // Empties the handle's slot and refreshes; on a phone also clears the slot's widgets.
    void NullifySlotData1();
    // Server: moves, merges or swaps the handle's slot (the source) with `newSlot`. Refused:
    // the slot itself, an empty source, and anything an equipment slot may not hold (an item of
    // another kind, or more than one unit). Phone: asks the server for the exchange of the
    // inventory's current slot with `newSlot`.
    void ExchangeSlotData(InventorySlot& newSlot);

    // Phone, while the screen is open and the slot holds something. A press puts the stack into
    // the open container, or lifts the icon (and in the plain inventory shows the item's details).
    void PressSlot();
    // The lifted icon follows the finger (plain inventory and furnace).
    void DragSlot(engine::Vec2 delta);
    // The icon goes back; dropped on another slot of the plain inventory, the stack moves there
    // as the equipment rules allow. `underFinger`: the screen object under the finger, which
    // the dragged icon never is.
    void ReleaseSlot(engine::GameObject* underFinger);

    unsigned HandledPointerEvents() const override { return Down | Drag | Up; }
    void OnPointerDown(const engine::PointerEventData&) override { PressSlot(); }
    void OnDrag(const engine::PointerEventData& event) override { DragSlot(event.delta); }
    void OnPointerUp(const engine::PointerEventData& event) override {
        ReleaseSlot(event.currentTarget);
    }

protected:
    void Awake() override;

private:
    static bool Fits(const InventorySlot& equipment, const InventorySlot& stack);
    // Whether a press may lift the icon: the plain inventory or the furnace screen.
    bool CanDrag() const;
    bool MayMoveTo(const InventorySlot& target) const;
    void Lift();
    void PutBack();

    // Where the icon sits in its slot, kept while it is lifted.
    struct Rest {
        engine::Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
    } rest;
    bool lifted = false;
};

}  // namespace game
