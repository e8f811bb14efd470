#pragma once

#include "engine/core/Component.hpp"
#include "game/core/WorkbenchZones.hpp"

namespace game {

// Server: the craft queue's workbench check, an overlap of the server's copy of the character
// with the workbenches' crafting zones. Sits beside the hub and installs itself when it wakes.
class WorkbenchZoneCheck : public engine::Component, public WorkbenchZones {
public:
    int LevelAt(const engine::GameObject& character) override;

protected:
    void Awake() override;
};

}  // namespace game
