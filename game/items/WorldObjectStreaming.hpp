#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkServer.hpp"

namespace game {

// What world items need of the server's world streaming: the players' streamed sets, the item
// amount relay and the removal step. The connection layer installs its implementation in each
// server world (and uninstalls it before it goes).
class WorldObjectStreaming {
public:
    virtual ~WorldObjectStreaming() = default;

    // Whether `object` is in the streamed set of the player of `connection`.
    virtual bool IsStreamedBy(engine::ConnectionId connection,
                              const engine::GameObject& object) const = 0;
    // PlayerManager.CustomSyncTargetItemAmount on every registered player: each player that
    // streams the item is told its new amount.
    virtual void SyncItemAmount(engine::GameObject& item, int newAmount) = 0;
    // StreamExit on every registered player (each client that streams the object drops its
    // copy), then the object is destroyed on the network.
    virtual void RemoveWorldObject(engine::GameObject& object) = 0;

    static void Install(engine::World& world, WorldObjectStreaming* streaming) {
        world.Statics<Slot>().streaming = streaming;
    }
    // Null while none is installed.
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
