/*
 * Tracks the pressed state: a press counts only while interactable, but a release clears it
 * regardless.
 */
#include "engine/present/ui/Selectable.hpp"

#include "engine/assets/FieldReader.hpp"

namespace engine {

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed = false;
}

void Selectable::ConfigureSelectable(const FieldReader& fields) {
    fields.Read("interactable", interactable);
}

}  // namespace engine
