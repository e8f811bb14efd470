/*
 * Keeps one row per resource node and runs both halves of its life. On the server a hit lowers the
 * row's health, an emptied node starts a timed cool-down, and every change goes out as a remote
 * call. On a client those calls only update the rows, while a repeating pass loads, shows, hides
 * and unloads the node objects around the local character. The row index ties it all together: the
 * network messages, the grid, the loaded set and the ResourceId on each object use the same
 * number. Awake must fill the rows before any of this can work.
 */
#include "game/world/nodes/ResourceHealthManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "game/world/nodes/ResourceId.hpp"
#include "game/world/tables/NetworkSpawner.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {

namespace {

engine::Quat Yaw(float degrees) {
    return engine::EulerDegrees(0, degrees, 0);
}

}  // namespace

ResourceHealthManager::ResourceHealthManager() {
    RegisterTargetRpc("TargetSyncResourceCD", &ResourceHealthManager::TargetSyncResourceCD);
    RegisterClientRpc("RpcSyncResourceInfo", &ResourceHealthManager::RpcSyncResourceInfo);
    RegisterClientRpc("RpcSyncResourceY", &ResourceHealthManager::RpcSyncResourceY);
}

ResourceHealthManager* ResourceHealthManager::Instance(engine::World& world) {
    return engine::LastWoken<ResourceHealthManager>::Instance(world);
}

void ResourceHealthManager::Configure(const engine::FieldReader& fields) {
    fields.Read("targetDistance", targetDistance);
}

void ResourceHealthManager::Awake() {
    engine::LastWoken<ResourceHealthManager>::Claim(*this);
    LoadTables();
}

// Builds the rows and the grid together from the world's tables, so NodeTables must be set before
// this component wakes. The grid takes targetDistance as it is now, and a distance read later
// would not reach it.
void ResourceHealthManager::LoadTables() {
    const NodeTables& tables = NodeTables::Of(GetWorld());
    resourceInfoList.clear();
    grid = NodeGrid(targetDistance);
    if (tables.nodes) {
        resourceInfoList.reserve(tables.nodes->nodes.size());
        for (const ResourceNodeEntry& entry : tables.nodes->nodes) {
            ResourceInfo& row = resourceInfoList.emplace_back();
            // Taken after the row is added, so the first row gets 0 and listIndex equals the row's
            // place in the list. Server and client must hold the same table for an index to mean
            // the same node.
            row.listIndex = static_cast<std::int32_t>(resourceInfoList.size() - 1);
            row.resourceAssetReference = entry.key;
            row.resourcePosition = entry.position;
            row.yAngle = entry.yAngle;
            row.currentHealth = entry.startHealth;
            grid.Add(row.listIndex, row.resourcePosition);
        }
    }
    if (tables.bushes) {
        bushesList = tables.bushes->bushes;
        nettleServerTemplate = tables.bushes->nettleServerTemplate;
    }
}

void ResourceHealthManager::Start() {
    // Only the server makes bushes, through the network spawner; Awake has already filled the list
    // by now.
    if (GetWorld().GetRole() == engine::World::Role::Server) SpawnBushes();
}

void ResourceHealthManager::OnDestroy() {
    // The callbacks of pending loads capture this manager, so they are called off before it goes.
    for (ResourceInfo& row : resourceInfoList) row.loading.Cancel();
}

void ResourceHealthManager::SpawnBushes() {
    if (bushesList.empty()) return;
    NetworkSpawner* spawner = GetWorld().Statics<WorldContent>().spawner;
    if (!spawner) {
        GetWorld().GetLog().Error("ResourceHealthManager: no network spawner; bushes not made");
        return;
    }
    for (const BushEntry& bush : bushesList)
        spawner->SpawnOnNetwork({nettleServerTemplate, bush.position, Yaw(bush.yAngle)});
}

ResourceInfo* ResourceHealthManager::Row(std::int32_t index) {
    // With three rows, 0 to 2 give a row, and -1 and 3 give null. The pointer points into the
    // vector, so it must not be kept over a refill or a wait.
    if (index < 0 || index >= static_cast<std::int32_t>(resourceInfoList.size())) return nullptr;
    return &resourceInfoList[static_cast<std::size_t>(index)];
}

void ResourceHealthManager::SyncForOne(engine::ConnectionId connection) {
    // Brings one connection up to date with changes sent before it could hear them; later changes
    // reach it by RpcSyncResourceInfo.
    for (const ResourceInfo& row : resourceInfoList)
        SendTarget(connection, &ResourceHealthManager::TargetSyncResourceCD, row.listIndex,
                   row.currentHealth, row.inCoolDown);
}

bool ResourceHealthManager::HitNode(std::int32_t index, float damage) {
    ResourceInfo* row = Row(index);
    // Written as a negated comparison so that a health that is not a number is refused as well.
    // Damage that is not a number would leave a health that never compares as 0 or less, and the
    // node would never start its cool-down.
    if (!row || !(row->currentHealth > 0) || !std::isfinite(damage)) return false;
    // Health is not clamped: a node at 30 hit for 50 goes to -20, and clients are sent -20.
    row->currentHealth -= damage;
    UpdateTargetResourceInfo(index);
    return true;
}

void ResourceHealthManager::UpdateTargetResourceInfo(std::int32_t index) {
    ResourceInfo* row = Row(index);
    if (!row) return;
    // A node already cooling keeps its one routine.
    if (row->currentHealth <= 0 && !row->inCoolDown) {
        // Set before the routine starts and before the send below, so a repeated call cannot start
        // a second timer and clients get the empty health and the cool-down in one message.
        row->inCoolDown = true;
        StartRoutine(CallResourceCoolDown(row->listIndex));
    }
    SendRpc(&ResourceHealthManager::RpcSyncResourceInfo, row->listIndex, row->currentHealth,
            row->inCoolDown);
}

engine::Routine ResourceHealthManager::CallResourceCoolDown(std::int32_t resourceIndex) {
    co_await engine::WaitSeconds{CoolDownSeconds};
    // The row is looked up only after the wait, by index, since a pointer taken 1800 seconds
    // earlier could point into a list that has been refilled.
    ResourceInfo* row = Row(resourceIndex);
    if (!row) co_return;
    row->currentHealth = ReturnHealth;
    row->inCoolDown = false;
    SendRpc(&ResourceHealthManager::RpcSyncResourceInfo, row->listIndex, ReturnHealth, false);
}

void ResourceHealthManager::SendResourceY(std::int32_t targetIndex, float oY) {
    if (!engine::RoleGuard::Server(
            GetWorld(), "void ResourceHealthManager::SendResourceY(int32_t targetIndex, float oY)"))
        return;
    GetWorld().GetLog().Info("down -1000");
    SendRpc(&ResourceHealthManager::RpcSyncResourceY, targetIndex, oY);
}

void ResourceHealthManager::TargetSyncResourceCD(std::int32_t targetIndex, float hp,
                                                 bool coolDown) {
    ApplyState(targetIndex, hp, coolDown);
}

void ResourceHealthManager::RpcSyncResourceInfo(std::int32_t targetIndex, float hp, bool coolDown) {
    ApplyState(targetIndex, hp, coolDown);
}

// Both sync calls end here, whether sent to one client or to all. The row is the lasting copy and
// the loaded object's health a mirror of it; a node that is not loaded gets the value from its row
// in OnLoaded.
void ResourceHealthManager::ApplyState(std::int32_t targetIndex, float hp, bool coolDown) {
    // A row the client's table does not have is dropped; visibility follows at the next pass.
    ResourceInfo* row = Row(targetIndex);
    if (!row) return;
    row->currentHealth = hp;
    row->inCoolDown = coolDown;
    if (ResourceHealth* health = row->resourceHealth.Get()) health->health = hp;
}

void ResourceHealthManager::RpcSyncResourceY(std::int32_t targetIndex, float oY) {
    ResourceInfo* row = Row(targetIndex);
    if (!row || !std::isfinite(oY)) return;
    // The height is stored in the row even when no object is loaded, so a node that loads while it
    // is sunk appears at the sunken height.
    row->resourcePosition.y = oY;
    if (engine::GameObject* object = row->object.Get())
        object->GetTransform().SetPosition(row->resourcePosition);
}

bool ResourceHealthManager::Near(const ResourceInfo& row, const engine::Vec3& point) const {
    return NodeGrid::IsNear(row.resourcePosition, point, targetDistance);
}

void ResourceHealthManager::StartFirstUpdate() {
    // A later join's loading screen waits for its own first pass.
    theFirstLoadOfResourcesIsComplete = false;
    // The handle covers the first pass and the periodic ones, as FirstUpdate awaits PeriodicUpdate
    // inside itself. Stopping it therefore leaves one chain of passes, however often this is
    // called.
    StopRoutine(pass);
    pass = StartRoutine(FirstUpdate());
}

engine::Routine ResourceHealthManager::FirstUpdate() {
    // Without a character there is nothing to load, and the pass reports itself complete at once.
    // The position is taken once, so nodes the character comes near during this pass are left to
    // the periodic ones.
    if (const engine::GameObject* target = targetCharacter.Get()) {
        const engine::Vec3 point = target->GetTransform().Position();
        // Its own list, since periodic passes reuse the scratch; in table order, as the rows
        // are listed.
        std::vector<std::int32_t> order;
        grid.Candidates(point, targetDistance, order);
        std::sort(order.begin(), order.end());
        for (std::int32_t index : order) {
            ResourceInfo* row = Row(index);
            if (!row || !Near(*row, point)) continue;
            // One load at a time: the next begins when this one is no longer pending. A failed
            // load also ends the wait, because OnLoaded clears the request first. The row is
            // looked up afresh each frame instead of keeping a pointer over the wait.
            StartLoad(index);
            while (Row(index) && Row(index)->loading.IsPending()) co_await engine::NextFrame{};
        }
    }
    GetWorld().GetLog().Info("End");
    theFirstLoadOfResourcesIsComplete = true;
    co_await engine::WaitSeconds{FirstPassPause};
    co_await PeriodicUpdate();
}

engine::Routine ResourceHealthManager::PeriodicUpdate() {
    while (true) {
        UpdatePass();
        co_await engine::WaitSeconds{PassInterval};
    }
}

// Loads or refreshes what is near, then unloads what is not. It needs no earlier pass to have run,
// since the rows and the loaded set hold the whole state.
void ResourceHealthManager::UpdatePass() {
    const engine::GameObject* target = targetCharacter.Get();
    if (!target) return;
    const engine::Vec3 point = target->GetTransform().Position();
    // The near rows are among the grid's candidates, each listed once; a row that is loaded
    // and no longer near is among the loaded ones. So a pass costs what is around the character
    // and never the whole table.
    candidates.clear();
    grid.Candidates(point, targetDistance, candidates);
    for (std::int32_t index : candidates) {
        // The grid holds only indices that LoadTables gave to rows, so they are used here without
        // Row's range check.
        ResourceInfo& row = resourceInfoList[static_cast<std::size_t>(index)];
        if (!Near(row, point)) continue;
        if (row.isSpawned) {
            // This is where a cool-down becomes visible: the sync calls change only the row, and
            // the object follows at the next pass, about 0.7 seconds later at most while passes
            // run.
            if (engine::GameObject* object = row.object.Get()) object->SetActive(!row.inCoolDown);
        } else {
            StartLoad(index);
        }
    }
    // The far rows are gathered first because Unload erases from the loaded set, which must not
    // happen while that set is being walked.
    candidates.clear();
    for (std::int32_t index : loaded)
        if (!Near(resourceInfoList[static_cast<std::size_t>(index)], point))
            candidates.push_back(index);
    for (std::int32_t index : candidates) Unload(index);
}

void ResourceHealthManager::StartLoad(std::int32_t index) {
    ResourceInfo& row = resourceInfoList[static_cast<std::size_t>(index)];
    // Never a second load while one is under way.
    if (row.isSpawned || row.loading.IsPending()) return;
    // Entered when the load begins, not when it ends, so that a pass can also cancel a load whose
    // node the character has already left.
    loaded.insert(index);
    row.loading = engine::Assets::Of(GetWorld())
                      .InstantiateAsync(
                          row.resourceAssetReference, engine::Ref<Component>(this),
                          [this, index](engine::GameObject* object) { OnLoaded(index, object); });
}

void ResourceHealthManager::OnLoaded(std::int32_t index, engine::GameObject* object) {
    ResourceInfo* row = Row(index);
    if (!row) return;
    // Clearing the request marks the load as over, for FirstUpdate's wait and for the check in
    // StartLoad.
    row->loading = {};
    if (!object) {
        // A failed load is retried by a later pass while the node stays near.
        loaded.erase(index);
        return;
    }
    row->isSpawned = true;
    row->object = object;
    // The object takes its place, index and health from the row, which may have changed while the
    // load was under way.
    object->GetTransform().SetPosition(row->resourcePosition);
    object->GetTransform().SetRotation(Yaw(row->yAngle));
    auto* id = object->GetComponent<ResourceId>();
    // A template without a ResourceId gets one, so that a hit on the object can name its node.
    if (!id) id = &object->AddComponent<ResourceId>();
    id->currentIndexInTotalResourceList = row->listIndex;
    row->resourceHealth = object->GetComponent<ResourceHealth>();
    if (ResourceHealth* health = row->resourceHealth.Get()) health->health = row->currentHealth;
    if (row->inCoolDown) object->SetActive(false);
}

// Handles both a pending load, which is cancelled, and a finished one, whose object is released.
// The row ends as it was before StartLoad, so the node can load again; its health, cool-down and
// height stay.
void ResourceHealthManager::Unload(std::int32_t index) {
    ResourceInfo& row = resourceInfoList[static_cast<std::size_t>(index)];
    row.loading.Cancel();
    row.loading = {};
    if (engine::GameObject* object = row.object.Get())
        engine::Assets::Of(GetWorld()).Release(object);
    row.object = {};
    row.resourceHealth = {};
    row.isSpawned = false;
    loaded.erase(index);
}

}  // namespace game
