#pragma once

#include "game/core/InterfaceSlot.hpp"

namespace game {

// The owner's block placement, which the inventory and craft screens switch off while open.
// The placement sits above the screens, so they reach it through this.
class BlockPlacementSwitch : public InterfaceSlot<BlockPlacementSwitch> {
public:
    virtual ~BlockPlacementSwitch() = default;
    virtual void SetBlockPlacementEnabled(bool on) = 0;
};

}  // namespace game
