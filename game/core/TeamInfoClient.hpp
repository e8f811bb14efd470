#pragma once

#include <vector>

#include "engine/net/NetText.hpp"
#include "game/core/MemberInfo.hpp"

namespace game {

// A snapshot of one team, sent to one client.
struct TeamInfoClient {
    engine::NetText owner;  // empty text when the player has no team
    MemberInfoList members = std::vector<std::shared_ptr<MemberInfo>>();
    engine::NetText ownerNick;
    bool isOwn = false;
};

}  // namespace game
