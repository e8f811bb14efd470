#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/net/NetText.hpp"

namespace game {

// One person: a team member in a snapshot, an invitation's sender, a permission list entry.
struct MemberInfo {
    engine::NetText AccountId;
    engine::NetText NickName;
};

using MemberInfoList = std::optional<std::vector<std::shared_ptr<MemberInfo>>>;

}  // namespace game
