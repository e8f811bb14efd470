#pragma once

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// The player object the networking layer makes for each connection on the server and shows
// on every client. On the server it is listed in PlayerRegistry for as long as it lives.
class PlayerManager : public engine::NetworkBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
