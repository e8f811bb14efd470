#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Opens the settings screen from the button on its own object.
//   {"type": "ConfiguringSettingsButton"}  (next to a Button)
class ConfiguringSettingsButton : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
