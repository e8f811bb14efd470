#pragma once

#include "game/core/InterfaceSlot.hpp"

namespace game {

// The look sensitivity the player set, for the character's look: the settings screen provides it.
class LookSensitivity : public InterfaceSlot<LookSensitivity> {
public:
    virtual ~LookSensitivity() = default;
    virtual float Sensitivity() const = 0;
};

}  // namespace game
