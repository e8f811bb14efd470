#pragma once

#include "game/items/WorldObjectStreaming.hpp"

namespace game {

// World items on the players' own streaming: a player streams an item when its PlayerManager
// has it in its streamed set, amounts go out through each player's relay, and removal is the
// streaming's removal step. Every server world gets it when its first player object wakes.
class PlayerItemStreaming : public WorldObjectStreaming {
public:
    static void InstallIn(engine::World& world);

    bool IsStreamedBy(engine::ConnectionId connection,
                      const engine::GameObject& object) const override;
    void SyncItemAmount(engine::GameObject& item, int newAmount) override;
    void RemoveWorldObject(engine::GameObject& object) override;
};

}  // namespace game
