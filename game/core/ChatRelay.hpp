#pragma once

#include <string>

#include "game/core/InterfaceSlot.hpp"

namespace game {

// Server: the hub's chat relay, for the character's chat command. The cool-down is kept per
// account in the hub, so that a new character after a respawn does not reset it.
class ChatRelay : public InterfaceSlot<ChatRelay> {
public:
    virtual ~ChatRelay() = default;
    // True, and the account's turn taken, when its last line is a cool-down old.
    virtual bool TakeChatTurn(const std::string& accountId) = 0;
    virtual void SendMessageToClients(const std::string& username, const std::string& message) = 0;
};

}  // namespace game
