#pragma once

#include "engine/core/WorldSystem.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "tests/inventory/ItemStreamer.hpp"

namespace game::test {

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
    // World items have no other relay.
    void SyncDoorState(engine::GameObject&, bool) override {}
    void ReLoadBlock(engine::GameObject&, const std::string&) override {}
    void UpdateFurnaceState(engine::GameObject&, bool) override {}
    void OnOffCodeLock(engine::GameObject&, bool) override {}
    void StartDestroyingBlock(engine::GameObject&) override {}
    void StartBreakingLootBox(engine::GameObject&) override {}
    void ResourceOnCD(engine::GameObject&) override {}
    void ResourceOffCD(engine::GameObject&) override {}
    void RemoveWorldObject(engine::GameObject& object) override;
    void AfterFrame(engine::World& world) override;

private:
    engine::World& server;
    float radius;
};

}  // namespace game::test
