/*
 * Keeps the list of member toggles and switches the others off when one turns on.
 */
#include "engine/present/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Toggle.hpp"

namespace engine {

void ToggleGroup::Configure(const FieldReader& fields) {
    fields.Read("allowSwitchOff", allowSwitchOff);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles)
        if (t->IsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::Register(Toggle& toggle) {
    // A duplicate would be counted twice in ActiveToggles, which Toggle relies on to detect the
    // last one on.
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end())
        toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // SetIsOn runs listeners that may change the group's membership, so the loop walks a copy.
    auto others = toggles;
    for (Toggle* t : others)
        if (t != &toggle) t->SetIsOn(false);
}

}  // namespace engine
