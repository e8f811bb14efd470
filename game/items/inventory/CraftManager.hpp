#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "game/items/inventory/ServerQueueSlot.hpp"

namespace game {

// The character's craft menu and queue. It holds whether the menu is open on the owner's
// phone, which the look and the jump button respect, and the server's five queue positions
// (the refund at death reads them).
class CraftManager : public engine::Component {
public:
    static constexpr int QueueSize = 5;

    bool isOpened = false;
    std::array<ServerQueueSlot, QueueSize> craftQueue;
};

}  // namespace game
