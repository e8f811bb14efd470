#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/items/WorldObjectStreaming.hpp"

namespace game::test {

// On the test character: the streamed set of its owner and the client side of the streaming
// messages world items need (spawn, amount change, despawn).
class ItemStreamer : public engine::NetworkBehaviour {
public:
    ItemStreamer();

    std::unordered_set<engine::Ref<engine::GameObject>> streamed;

    bool Streams(const engine::GameObject& object) const;
    void StreamEnter(engine::GameObject& worldItem);
    void StreamExit(engine::GameObject& worldItem);
    void SendAmount(engine::GameObject& worldItem, int newAmount);

    void TargetSpawnNewItem(const std::string& itemAssetName, float Ox, float Oy, float Oz,
                            std::int32_t _amount, const std::string& activeSkinName,
                            std::uint32_t curNetId);
    void TargetChangeItemAmount(std::uint32_t targetItemObjectId, std::int32_t newAmount);
    void TargetDespawnSomething(std::uint32_t targetNetId);
};

// A stand-in for the world streaming of the server: every world item within `radius` of a
// character with an ItemStreamer is streamed to that character's owner, checked after every
// frame.
class TestItemStreaming : public WorldObjectStreaming, public engine::WorldSystem {
public:
    TestItemStreaming(engine::World& server, float radius);
    ~TestItemStreaming() override;

    bool IsStreamedBy(engine::ConnectionId connection,
                      const engine::GameObject& object) const override;
    void SyncItemAmount(engine::GameObject& item, int newAmount) override;
    void RemoveWorldObject(engine::GameObject& object) override;
    void AfterFrame(engine::World& world) override;

private:
    engine::World& server;
    float radius;
};

}  // namespace game::test
