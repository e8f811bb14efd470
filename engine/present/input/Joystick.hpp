#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {

// The on-screen joystick: a finger pressed on it and dragged gives a value in the unit circle
// (right and up positive). While no finger holds it, WASD and the arrow keys drive it.
class Joystick : public Component, public PointerHandler {
public:
    float deadZone = 0.05f;
    bool useKeyboard = true;
    Color baseColor{1, 1, 1, 0.25f};
    Color knobColor{1, 1, 1, 0.6f};

    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override {
        return Down | Up | BeginDrag | Drag | EndDrag;
    }

    Vec2 Value() const { return value; }
    float Horizontal() const { return value.x; }
    float Vertical() const { return value.y; }
    bool IsHeld() const { return held; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void SetFromPointer(Vec2 screenPoint);

    Vec2 value{0};
    bool held = false;
    int finger = -1;
};

}  // namespace engine
