#pragma once

#include "game/core/InterfaceSlot.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The workbench zones of the server's world, for the craft queue's check of a recipe's
// workbench level; the zones sit above the queue, so it reaches them through this. Without
// zones every character stands at level 0.
class WorkbenchZones : public InterfaceSlot<WorkbenchZones> {
public:
    virtual ~WorkbenchZones() = default;
    // The level of the zone that holds the character; 0 outside every zone.
    virtual int LevelAt(const engine::GameObject& character) = 0;
};

}  // namespace game
