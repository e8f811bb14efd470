/*
 * Forwards pointer events to listeners after Selectable has handled them; taps and calls from code
 * share Click and its interactable check.
 */
#include "engine/present/ui/Button.hpp"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) onPointerDown.Invoke(event);
}

void Button::OnPointerUp(const PointerEventData& event) {
    // Read before the base handler runs, since that may clear the pressed state.
    bool wasPressed = IsPressed();
    Selectable::OnPointerUp(event);
    if (wasPressed) onPointerUp.Invoke(event);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace engine
