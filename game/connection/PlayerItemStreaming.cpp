#include "game/connection/PlayerItemStreaming.hpp"

#include "game/connection/PlayerManager.hpp"
#include "game/connection/WorldObjectRemoval.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

void PlayerItemStreaming::InstallIn(engine::World& world) {
    // It holds no state: one instance serves every world.
    static PlayerItemStreaming streaming;
    if (!WorldObjectStreaming::Of(world)) WorldObjectStreaming::Install(world, &streaming);
}

bool PlayerItemStreaming::IsStreamedBy(engine::ConnectionId connection,
                                       const engine::GameObject& object) const {
    for (PlayerManager* player : PlayerRegistry::GetPlayers(object.GetWorld()))
        if (player->OwnerConnection() == connection && player->Streams(object)) return true;
    return false;
}

void PlayerItemStreaming::SyncItemAmount(engine::GameObject& item, int newAmount) {
    for (PlayerManager* player : PlayerRegistry::GetPlayers(item.GetWorld()))
        player->CustomSyncTargetItemAmount(item, newAmount);
}

void PlayerItemStreaming::RemoveWorldObject(engine::GameObject& object) {
    game::RemoveWorldObject(object);
}

}  // namespace game
