#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkServer.hpp"

namespace game {

// What the world's objects need of the server's world streaming: the players' streamed sets,
// every relay of a streamed object's change and the removal step. Each relay reaches the players
// whose streamed set holds the object, over their own connections. The connection layer installs
// its implementation in each server world (and uninstalls it before it goes), so the folders
// below it reach the streaming without knowing the player objects.
class WorldObjectStreaming {
public:
    virtual ~WorldObjectStreaming() = default;

    // Whether `object` is in the streamed set of the player of `connection`.
    virtual bool IsStreamedBy(engine::ConnectionId connection,
                              const engine::GameObject& object) const = 0;

    // PlayerManager.CustomSyncDoorState on every registered player.
    virtual void SyncDoorState(engine::GameObject& door, bool doorState) = 0;
    // PlayerManager.CustomSyncTargetItemAmount on every registered player.
    virtual void SyncItemAmount(engine::GameObject& item, int newAmount) = 0;
    // PlayerManager.ReLoadBlock on every registered player that streams the block.
    virtual void ReLoadBlock(engine::GameObject& block, const std::string& newAssetName) = 0;
    // PlayerManager.CustomUpdateFurnaceState on every registered player.
    virtual void UpdateFurnaceState(engine::GameObject& furnace, bool isOn) = 0;
    // PlayerManager.TargetOnOffCodeLock to every registered player that streams the object.
    virtual void OnOffCodeLock(engine::GameObject& target, bool isOn) = 0;
    // PlayerManager.CallStartDestroyingBlock on every registered player: the block leaves every
    // streamed set with its destruction effect instead of a despawn.
    virtual void StartDestroyingBlock(engine::GameObject& block) = 0;
    // PlayerManager.CallStartBreakingLootBox on every registered player.
    virtual void StartBreakingLootBox(engine::GameObject& box) = 0;
    // PlayerManager.ResourceOnCD and ResourceOffCD on every registered player: the bush is
    // hidden while on its cool-down and shown again after it.
    virtual void ResourceOnCD(engine::GameObject& bush) = 0;
    virtual void ResourceOffCD(engine::GameObject& bush) = 0;

    // StreamExit on every registered player (each client that streams the object drops its
    // copy), then the object is destroyed on the network.
    virtual void RemoveWorldObject(engine::GameObject& object) = 0;

    static void Install(engine::World& world, WorldObjectStreaming* streaming) {
        world.Statics<Slot>().streaming = streaming;
    }
    // Null while none is installed: no player object has woken, so nothing is streamed.
    static WorldObjectStreaming* Of(engine::World& world) {
        return world.Statics<Slot>().streaming;
    }
    // The removal step; without streaming the object is only destroyed on the network.
    static void Remove(engine::World& world, engine::GameObject& object) {
        if (WorldObjectStreaming* streaming = Of(world))
            streaming->RemoveWorldObject(object);
        else
            engine::NetworkServer::Of(world).Destroy(object);
    }

private:
    struct Slot {
        WorldObjectStreaming* streaming = nullptr;
    };
};

}  // namespace game
