#pragma once

#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/UiEvent.hpp"

namespace engine {

// A pressable control: click listeners, and pointer down and up listeners for controls that act
// while held (the hit button).
class Button : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    void Configure(const FieldReader& fields) override { ConfigureSelectable(fields); }
    unsigned HandledPointerEvents() const override {
        return PointerHandler::Down | PointerHandler::Up | PointerHandler::Click;
    }

    // Clicks from code (a keyboard shortcut): the same as a tap when interactable.
    void Click();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
