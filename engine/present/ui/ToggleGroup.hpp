#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class Toggle;

// At most one of its toggles is on; without `allowSwitchOff`, once one is on one stays on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Configure(const FieldReader& fields) override;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Toggle*>& Toggles() const { return toggles; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);

    std::vector<Toggle*> toggles;
};

}  // namespace engine
