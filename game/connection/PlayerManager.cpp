#include "game/connection/PlayerManager.hpp"

#include "engine/core/World.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

void PlayerManager::Awake() {
    if (GetWorld().ServerActive()) PlayerRegistry::RegisterPlayer(GetWorld(), this);
}

void PlayerManager::OnDestroy() {
    // Also after the server stopped: the list never keeps a destroyed object.
    PlayerRegistry::UnregisterPlayer(GetWorld(), this);
}

}  // namespace game
