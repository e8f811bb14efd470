#include "engine/present/ui/Toggle.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/ToggleGroup.hpp"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::Configure(const FieldReader& fields) {
    ConfigureSelectable(fields);
    fields.Read("isOn", isOn);
    fields.Read("useParentGroup", useParentGroup);
    ReadColor(fields, "checkColor", checkColor);
}

void Toggle::Awake() {
    if (useParentGroup && GetGameObject().Parent() && !group)
        SetGroup(GetGameObject().Parent()->GetComponentInParent<ToggleGroup>());
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) old->Unregister(*this);
    group = value;
    if (!value) return;
    value->Register(*this);
    // Joining a group that already has a toggle on leaves only that one on.
    if (isOn && value->ActiveToggles().size() > 1) isOn = false;
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    ToggleGroup* g = group.Get();
    // The last toggle on in a group that may not be empty stays on.
    if (!value && g && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
    isOn = value;
    if (value && g) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
