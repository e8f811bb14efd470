#pragma once

#include <cstdint>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// The player object the networking layer makes for each connection on the server and shows
// on every client. On the server it is listed in PlayerRegistry for as long as it lives.
class PlayerManager : public engine::NetworkBehaviour {
    // --- Online count (PlayerManagerOnlineCount.cpp) ----------------------------------------
public:
    PlayerManager() { RegisterOnlineCountCalls(); }
    // Server: tells this player's client the server's player count.
    void SendOnlineCount(std::int32_t onlineCount);
    // Client: writes the count into the joined server's backend record.
    void TargetUpdateOnlineCount(std::int32_t onlineCount);

private:
    void RegisterOnlineCountCalls();
    // --- end of the online count -------------------------------------------------------------

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
