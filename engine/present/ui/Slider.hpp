#pragma once

#include "engine/present/Color.hpp"
#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/UiEvent.hpp"

namespace engine {

// A value between `minValue` and `maxValue`, set by pressing or dragging across the control
// (left to right). Drawn as a track, a fill and a handle.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Color fillColor{0.35f, 0.6f, 0.9f, 1};
    Color handleColor{0.95f, 0.95f, 0.95f, 1};
    UiEvent<float> onValueChanged;

    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override { return Down | Up | BeginDrag | Drag; }

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);

    float value = 0;
};

}  // namespace engine
