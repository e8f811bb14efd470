#pragma once

#include <memory>
#include <string>

#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// On every character: which account it belongs to. Set on the server when the character is
// spawned or respawned; clients leave it empty (they recognise characters by it).
class ClientInfo : public engine::NetworkBehaviour {
public:
    std::string PlayerId;                    // server: the bound account id
    std::shared_ptr<PlayerInfo> playerInfo;  // server: that account's record
};

}  // namespace game
