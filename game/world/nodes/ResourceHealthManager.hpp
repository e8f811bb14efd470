#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/terrain/BushEntry.hpp"
#include "game/terrain/NodeKind.hpp"
#include "game/world/nodes/NodeGrid.hpp"
#include "game/world/nodes/ResourceInfo.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The world scene's keeper of the resource nodes, on both roles. The node table comes from the
// world's NodeTables; the server owns each node's health and cool-down and tells clients
// (index, health, cool-down); each client loads the node objects near its own character.
class ResourceHealthManager : public engine::NetworkBehaviour {
public:
    static constexpr double CoolDownSeconds = 1800;
    static constexpr float ReturnHealth = NodeKind::FullHealth;  // when its cool-down ends
    static constexpr double PassInterval = 0.7;
    static constexpr double FirstPassPause = 2;  // between the first pass and the periodic ones

    ResourceHealthManager();
    static ResourceHealthManager* Instance(engine::World& world);
    void Configure(const engine::FieldReader& fields) override;

    // The row of node `index`, null outside the table (indices from the network land here).
    ResourceInfo* Row(std::int32_t index);

    // Server: one TargetSyncResourceCD per row, in table order, to that connection.
    void SyncForOne(engine::ConnectionId connection);
    // Server: a hit on node `index`. Only a node with health above 0 takes it (and only a finite
    // damage); true when it did.
    bool HitNode(std::int32_t index, float damage);
    // Server: starts the cool-down of an emptied node, then tells every client the row's state.
    void UpdateTargetResourceInfo(std::int32_t index);
    // Server: moves node `targetIndex` to height `oY` on every client.
    void SendResourceY(std::int32_t targetIndex, float oY);

    void TargetSyncResourceCD(std::int32_t targetIndex, float hp, bool coolDown);
    void RpcSyncResourceInfo(std::int32_t targetIndex, float hp, bool coolDown);
    void RpcSyncResourceY(std::int32_t targetIndex, float oY);

    // Client: the first loading pass over the nodes near `targetCharacter`, one node at a time;
    // the periodic passes follow.
    void StartFirstUpdate();
    // Client: one periodic pass (the routine runs it every PassInterval seconds).
    void UpdatePass();
    std::size_t LoadedCount() const { return loaded.size(); }

    std::vector<ResourceInfo> resourceInfoList;
    std::vector<BushEntry> bushesList;                // server: where bushes are spawned
    std::string nettleServerTemplate;                 // server: the bush template's key
    engine::Ref<engine::GameObject> targetCharacter;  // client: the local character
    bool theFirstLoadOfResourcesIsComplete = false;
    float targetDistance = 450;  // client: load radius in x and in z

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadTables();
    void SpawnBushes();
    void ApplyState(std::int32_t targetIndex, float hp, bool coolDown);
    engine::Routine CallResourceCoolDown(std::int32_t resourceIndex);
    engine::Routine FirstUpdate();
    engine::Routine PeriodicUpdate();
    bool Near(const ResourceInfo& row, const engine::Vec3& point) const;
    void StartLoad(std::int32_t index);
    void OnLoaded(std::int32_t index, engine::GameObject* object);
    void Unload(std::int32_t index);

    NodeGrid grid;
    std::unordered_set<std::int32_t> loaded;  // client: rows whose object is loaded or loading
    std::vector<std::int32_t> candidates;     // scratch of a pass
    engine::RoutineHandle pass;
};

}  // namespace game
