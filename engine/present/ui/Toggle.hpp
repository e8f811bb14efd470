#pragma once

#include "engine/core/Ref.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/UiEvent.hpp"

namespace engine {

class ToggleGroup;

// An on/off control, optionally one of a group. Drawn as a box with a check mark.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Color checkColor{0.9f, 0.9f, 0.9f, 1};
    bool useParentGroup = false;  // join the nearest group above when it wakes

    ~Toggle() override;
    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override {
        return PointerHandler::Down | PointerHandler::Up | PointerHandler::Click;
    }

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void Awake() override;

private:
    void Set(bool value, bool notify);

    bool isOn = false;
    Ref<ToggleGroup> group;
};

}  // namespace engine
