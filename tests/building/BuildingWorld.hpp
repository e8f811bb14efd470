#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/SlotData.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game {
class GameManager;
}

namespace game::test {

// Where blocks go on the 3-unit grid: cell (i, j), storey `level`.
struct GridSlot {
    std::string key;  // "Block_Foundation", "Block_Wall", "Block_Ceiling", "Block_Stairs" ...
    engine::Vec3 position;
    float yaw = 0;
};
GridSlot Foundation(int i, int j);
// A wall on the cell's north (+z) edge, or its east (+x) edge.
GridSlot NorthWall(int i, int j, int level = 0);
GridSlot EastWall(int i, int j, int level = 0);
GridSlot Ceiling(int i, int j, int level = 0);
// Stairs on a foundation (level 0) or on the ceiling of storey level - 1.
GridSlot Stairs(int i, int j, int level = 0);

// The server world of the game's templates without players, with a stand-in for the world
// streaming that counts the destruction relays.
class BuildingWorld : public WorldObjectStreaming {
public:
    BuildingWorld();
    ~BuildingWorld() override;

    engine::World& Server() { return join.Server(); }
    GameMultiplayerManager& Hub() { return join.Hub(); }
    // Spawns the block and lets its probe do its work and go (3.2 s); empty once it is gone.
    engine::Ref<BlockInfo> Place(const GridSlot& slot);
    // A cabinet of `owner` at `at` (standing on the ground), after its claim search ran.
    engine::Ref<BuildingAreaScript> PlaceCabinet(const engine::Vec3& at,
                                                 const std::string& owner = "owner");
    // A deployable as the place command leaves it: owner, support, support test; empty when it
    // was refused.
    engine::Ref<ObjectInfo> PlaceObject(const std::string& key, const engine::Vec3& at,
                                        engine::GameObject* support,
                                        const std::string& owner = "owner");
    // The object that stands for the ground as a support.
    engine::GameObject& Ground() { return *ground; }
    // Puts the server's local clock at the next half hour, runs the half-hourly pass there and
    // lets the frame's removals take effect.
    void HalfHour();
    void Run(double seconds);

    int destructionRelays = 0;
    std::vector<std::vector<SlotData>> spills;  // loot bags asked for, in order

    bool IsStreamedBy(engine::ConnectionId, const engine::GameObject&) const override {
        return false;
    }
    void SyncDoorState(engine::GameObject&, bool) override {}
    void SyncItemAmount(engine::GameObject&, int) override {}
    void ReLoadBlock(engine::GameObject&, const std::string&) override {}
    void UpdateFurnaceState(engine::GameObject&, bool) override {}
    void OnOffCodeLock(engine::GameObject&, bool) override {}
    void StartDestroyingBlock(engine::GameObject&) override { ++destructionRelays; }
    void StartBreakingLootBox(engine::GameObject&) override {}
    void ResourceOnCD(engine::GameObject&) override {}
    void ResourceOffCD(engine::GameObject&) override {}
    void RemoveWorldObject(engine::GameObject& object) override;

private:
    JoinCluster join{0};
    engine::GameObject* ground = nullptr;
    GameManager* manager = nullptr;
    int halfHours = 0;
};

}  // namespace game::test
