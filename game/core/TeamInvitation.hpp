#pragma once

#include <cstdint>

#include "game/core/InterfaceSlot.hpp"

namespace game {

// Phone: invites the player whose character has `targetNetId` into the own team. The team panel
// provides it; the target panel's invitation button calls it.
class TeamInvitation : public InterfaceSlot<TeamInvitation> {
public:
    virtual ~TeamInvitation() = default;
    virtual void SendInvitation(std::uint32_t targetNetId) = 0;
};

}  // namespace game
