#pragma once

#include "engine/core/Component.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {

// A control the player can press: it becomes the selected element when pressed, and does
// nothing while not interactable.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressed; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void ConfigureSelectable(const FieldReader& fields);
    void OnDisable() override { pressed = false; }

private:
    bool pressed = false;
};

}  // namespace engine
