#pragma once

#include <string>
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

    // True when `nick` is the owner or a member (name tags mark teammates by it).
    bool ContainsNick(const std::string& nick) const {
        if (ownerNick == nick) return true;
        if (!members) return false;
        for (const auto& member : *members)
            if (member && member->NickName == nick) return true;
        return false;
    }
};

}  // namespace game
