/*
 * Registers one client call that moves a networked object under this house and then rebuilds the
 * house's block list.
 */
#include "game/building/HousesSync.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/building/HouseManager.hpp"

namespace game {

HousesSync::HousesSync() {
    RegisterClientRpc("RpcSyncHouse", &HousesSync::RpcSyncHouse);
}

void HousesSync::RpcSyncHouse(std::uint32_t blockId) {
    engine::World& world = GetWorld();
    if (!world.ClientActive()) {
        world.GetLog().Error("RPC RpcSyncHouse called on server.");
        return;
    }
    // An id that matches nothing moves nothing, but the list below is still refreshed.
    for (engine::NetworkIdentity* identity :
         world.FindObjectsOfType<engine::NetworkIdentity>(true)) {
        if (identity->NetId() != blockId) continue;
        identity->GetGameObject().GetTransform().SetParent(&GetGameObject());
        break;
    }
    // This follows the move because the list is read from the hierarchy.
    if (HouseManager* house = GetGameObject().GetComponent<HouseManager>())
        house->UpdateBuildingBlocks();
}

}  // namespace game
