/*
 * Sends the node table's state to a single connection and applies it on arrival. SyncForOne sends
 * one targeted call per row, and TargetSyncResourceCD writes each into the receiver's own table,
 * which must already have its rows. The current manager is kept in a per-world slot that Awake
 * fills.
 */
#include "game/world/ResourceHealthManager.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {

struct InstanceSlot {
    engine::Ref<ResourceHealthManager> instance;
};

}  // namespace

ResourceHealthManager::ResourceHealthManager() {
    RegisterTargetRpc("TargetSyncResourceCD", &ResourceHealthManager::TargetSyncResourceCD);
}

ResourceHealthManager* ResourceHealthManager::Instance(engine::World& world) {
    ResourceHealthManager* instance = world.Statics<InstanceSlot>().instance.Get();
    // The slot may still refer to a destroyed manager, which callers get as null.
    return instance && !instance->IsDestroyed() ? instance : nullptr;
}

void ResourceHealthManager::Awake() {
    GetWorld().Statics<InstanceSlot>().instance = this;
}

void ResourceHealthManager::SyncForOne(engine::ConnectionId connection) {
    // The receiver uses listIndex as a position in its table, so it must equal the row's own
    // position here.
    for (const ResourceInfo& row : resourceInfoList)
        SendTarget(connection, &ResourceHealthManager::TargetSyncResourceCD, row.listIndex,
                   row.currentHealth, row.inCoolDown);
}

void ResourceHealthManager::TargetSyncResourceCD(std::int32_t targetIndex, float hp,
                                                 bool coolDown) {
    // A row the client's table does not have is dropped.
    if (targetIndex < 0 || targetIndex >= static_cast<std::int32_t>(resourceInfoList.size()))
        return;
    resourceInfoList[targetIndex].currentHealth = hp;
    resourceInfoList[targetIndex].inCoolDown = coolDown;
}

void ResourceHealthManager::StartFirstUpdate() {
    theFirstLoadOfResourcesIsComplete = true;
}

}  // namespace game
