#pragma once

#include <memory>
#include <vector>

#include "engine/net/NetText.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// One team on the game server, in server memory only.
struct TeamInfo {
    engine::NetText owner;                             // the owner's account id
    std::vector<std::shared_ptr<PlayerInfo>> members;  // the owner not included
    std::shared_ptr<PlayerInfo> ownerPlayerInfo;
};

}  // namespace game
