/*
 * Turns a finger's position, or the keyboard while no finger holds the stick, into a value inside
 * the unit circle. Pointer events start and end the hold, and Update refreshes the value from the
 * finger remembered at the press.
 */
#include "engine/present/input/Joystick.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace engine {

void Joystick::Configure(const FieldReader& fields) {
    fields.Read("deadZone", deadZone);
    fields.Read("useKeyboard", useKeyboard);
    ReadColor(fields, "baseColor", baseColor);
    ReadColor(fields, "knobColor", knobColor);
}

// With a 200 by 200 pixel rectangle the radius is 100, so a point 30 right and 40 up of the centre
// gives (0.3, 0.4). Points outside the circle are pulled to its rim; without a usable rectangle
// the old value stays.
void Joystick::SetFromPointer(Vec2 point) {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->ScreenRect();
    float radius = std::min(r.width, r.height) / 2;
    if (radius <= 0) return;
    Vec2 v = (point - r.Center()) / radius;
    float length = glm::length(v);
    if (length > 1) v /= length;
    value = length < deadZone ? Vec2(0) : v;
}

void Joystick::OnPointerDown(const PointerEventData& event) {
    held = true;
    finger = event.pointerId;
    SetFromPointer(event.position);
}

void Joystick::OnDrag(const PointerEventData& event) {
    if (held) SetFromPointer(event.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    held = false;
    value = Vec2(0);
}

// Drops the hold, so a joystick enabled again does not start with a stale value.
void Joystick::OnDisable() {
    held = false;
    value = Vec2(0);
}

void Joystick::Update() {
    const Input& input = Presentation::Of(GetWorld()).GetInput();
    // The finger is followed from the first pixel, before the UI counts it as a drag.
    if (held) {
        if (const Touch* touch = input.FindTouch(finger)) SetFromPointer(touch->position);
    } else if (useKeyboard) {
        // Overwritten on each update, so letting go of the keys brings the value back to zero.
        value = input.KeyboardAxis();
    }
}

}  // namespace engine
