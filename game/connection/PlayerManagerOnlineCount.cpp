#include <string>

#include "engine/core/World.hpp"
#include "game/connection/PlayerManager.hpp"

namespace game {

void PlayerManager::RegisterOnlineCountCalls() {
    RegisterTargetRpc("TargetUpdateOnlineCount", &PlayerManager::TargetUpdateOnlineCount);
}

void PlayerManager::SendOnlineCount(std::int32_t onlineCount) {
    SendTarget(&PlayerManager::TargetUpdateOnlineCount, onlineCount);
}

void PlayerManager::TargetUpdateOnlineCount(std::int32_t onlineCount) {
    // Only logged: the game server keeps its own record's count with a key for that value.
    GetWorld().GetLog().Info(std::string(kOnlineCountLine) + std::to_string(onlineCount));
}

}  // namespace game
