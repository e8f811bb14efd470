#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/inventory/ServerQueueSlot.hpp"

namespace game {

// The character's craft menu and queue. It holds whether the menu is open on the owner's
// phone, which the look and the jump button respect, and the server's five queue positions
// (the refund at death reads them).
class CraftManager : public engine::Component {
public:
    static constexpr int QueueSize = 5;

    bool isOpened = false;
    // The level of the workbench whose zone the owner's character is in; 0 outside every one.
    std::int32_t currentWBlevel = 0;
    std::array<ServerQueueSlot, QueueSize> craftQueue;

    // The menu's panels and the HUD objects that the craft menu and the inventory screen hide
    // and show, bound from the character's canvas on the owner's phone.
    engine::Ref<engine::GameObject> UI_Panel, craftingPanel, craftItemDetailsPanel;
    engine::Ref<engine::GameObject> crosshair, quickSlotPanel, JumpButton, HitButton;
    engine::Ref<engine::GameObject> BuildButton, OpenBuildButton, CloseBuildButton, BuildPanel;
    engine::Ref<engine::GameObject> InvButton, CraftMenuButton, Indicators, MiniMapPanel;
};

}  // namespace game
