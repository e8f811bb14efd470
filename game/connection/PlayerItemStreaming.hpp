#pragma once

#include "game/core/WorldObjectStreaming.hpp"

namespace game {

// The world's objects on the players' own streaming: a player streams an object when its
// PlayerManager has it in its streamed set, every relay goes out through each player's relay
// operation, and removal is the streaming's removal step. Every server world gets it when its
// first player object wakes.
class PlayerItemStreaming : public WorldObjectStreaming {
public:
    static void InstallIn(engine::World& world);

    bool IsStreamedBy(engine::ConnectionId connection,
                      const engine::GameObject& object) const override;
    void SyncDoorState(engine::GameObject& door, bool doorState) override;
    void SyncItemAmount(engine::GameObject& item, int newAmount) override;
    void ReLoadBlock(engine::GameObject& block, const std::string& newAssetName) override;
    void UpdateFurnaceState(engine::GameObject& furnace, bool isOn) override;
    void OnOffCodeLock(engine::GameObject& target, bool isOn) override;
    void StartDestroyingBlock(engine::GameObject& block) override;
    void StartBreakingLootBox(engine::GameObject& box) override;
    void ResourceOnCD(engine::GameObject& bush) override;
    void ResourceOffCD(engine::GameObject& bush) override;
    void RemoveWorldObject(engine::GameObject& object) override;
};

}  // namespace game
