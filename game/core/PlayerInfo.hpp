#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/DeathData.hpp"

namespace game {

struct TeamInfo;

// The game server's record of one account for the whole server run.
struct PlayerInfo {
    std::string accountId;
    engine::Ref<engine::GameObject> playerCharacterObject;  // none after death
    std::uint32_t playerCharacterId = 0;
    std::string nickName;
    bool online = false;
    float health = 0;
    float hunger = 0;
    float thirst = 0;
    std::shared_ptr<DeathData> deathData = std::make_shared<DeathData>();
    // The placed sleeping bags (revival points), in the order they were placed; each at most
    // once.
    std::vector<engine::Ref<engine::GameObject>> sleepingBagsHashList;
    // The team it owns or belongs to. Weak: a team holds its members' records, and the team
    // list holds the teams.
    std::weak_ptr<TeamInfo> activeTeam;
};

}  // namespace game
