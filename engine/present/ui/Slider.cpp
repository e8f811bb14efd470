/*
 * Maps a pointer's horizontal position to a value and reports changes. Presses and drags go
 * through SetFromPointer to Set, which the public setters and Configure also use.
 */
#include "engine/present/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace engine {

void Slider::Configure(const FieldReader& fields) {
    ConfigureSelectable(fields);
    fields.Read("minValue", minValue);
    fields.Read("maxValue", maxValue);
    fields.Read("wholeNumbers", wholeNumbers);
    ReadColor(fields, "fillColor", fillColor);
    ReadColor(fields, "handleColor", handleColor);
    float v = value;
    // Set rounds and clamps with the fields read above, so the value has to come last.
    if (fields.Read("value", v)) Set(v, false);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value - minValue) / (maxValue - minValue);
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs ordered bounds, and minValue may exceed maxValue to reverse the slider.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    v = std::clamp(v, lo, hi);
    // An unchanged value returns early, so dragging within one whole-number step does not notify
    // again.
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetFromPointer(Vec2 point) {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect || !IsInteractable()) return;
    Rect r = rect->ScreenRect();
    if (r.width <= 0) return;
    // Past either end the pointer gives the end value. At x 150 over a track from 100 to 300, t is
    // 0.25.
    float t = std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    SetFromPointer(event.position);
}

}  // namespace engine
