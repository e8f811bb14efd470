#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/world/ResourceInfo.hpp"

namespace engine {
class World;
}

namespace game {

// The world scene's keeper of the resource node table. For now the node states a joining
// client is sent; the table itself, hits and cool-downs arrive with the nodes' own work.
class ResourceHealthManager : public engine::NetworkBehaviour {
public:
    ResourceHealthManager();
    static ResourceHealthManager* Instance(engine::World& world);

    // Server: one TargetSyncResourceCD per row, in table order, to that connection.
    void SyncForOne(engine::ConnectionId connection);

    void TargetSyncResourceCD(std::int32_t targetIndex, float hp, bool coolDown);

    std::vector<ResourceInfo> resourceInfoList;

protected:
    void Awake() override;

private:
    struct Slot {
        engine::Ref<ResourceHealthManager> instance;
    };
};

}  // namespace game
