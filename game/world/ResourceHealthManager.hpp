#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/world/ResourceInfo.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The world scene's keeper of the resource node table. In this form: the node states a joining
// client is sent, and on the client the first load the loading sequence waits for (no nodes to
// load yet, so it ends at once). The table, hits, cool-downs and passes come with the nodes'
// own work.
class ResourceHealthManager : public engine::NetworkBehaviour {
public:
    ResourceHealthManager();
    static ResourceHealthManager* Instance(engine::World& world);

    // Server: one TargetSyncResourceCD per row, in table order, to that connection.
    void SyncForOne(engine::ConnectionId connection);
    void TargetSyncResourceCD(std::int32_t targetIndex, float hp, bool coolDown);

    // Client: the first loading pass over the nodes near `targetCharacter`.
    void StartFirstUpdate();

    std::vector<ResourceInfo> resourceInfoList;
    engine::Ref<engine::GameObject> targetCharacter;  // client: the local character
    bool theFirstLoadOfResourcesIsComplete = false;

protected:
    void Awake() override;
};

}  // namespace game
