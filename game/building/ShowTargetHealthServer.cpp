// The target panel's answers on the server: health of the aimed object, a player's nickname and
// the bush gathering. Each request names an object the sender's character can reach.
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorRights.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/LootBoxHealth.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/world/nodes/ResourceBush.hpp"

namespace game {
namespace {

// The tag alone is not enough for an answer: CmdTakeBlockInfo also wants a BlockInfo that is not
// about to be destroyed.
bool IsBlock(const engine::GameObject& object) {
    for (const char* tag : {"Base", "Wall", "DoorFrame", "Ceiling", "Stairs"})
        if (object.CompareTag(tag)) return true;
    return false;
}

}  // namespace

std::string ShowTargetHealth::Account() const {
    const ClientInfo* client = clientInfo.Get();
    return client ? client->PlayerId : "";
}

// Measures between the two objects' positions, while the client's ray runs from the camera to the
// surface it hits. The two lengths differ for the same aim, and ReachSlack leaves room for that.
bool ShowTargetHealth::InReach(const engine::GameObject& target) const {
    const float distance =
        glm::distance(target.GetTransform().Position(), GetTransform().Position());
    return distance <= ReachDistance + ReachSlack;
}

// Turns an id from a client into an object, or null if it is unknown, being destroyed or too far
// off. The commands that receive an id pass through here; CmdInstallCodeLock receives none and
// calls InReach itself.
engine::GameObject* ShowTargetHealth::Reachable(std::uint32_t netId) const {
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(GetWorld()).Find(netId);
    engine::GameObject* target = identity ? &identity->GetGameObject() : nullptr;
    return target && !target->IsDestroying() && InReach(*target) ? target : nullptr;
}

// Tries block, deployable and loot box in that order. Anything else gets no answer, so the
// client's panel stays as it was.
void ShowTargetHealth::CmdTakeBlockInfo(std::uint32_t targetId) {
    engine::GameObject* target = Reachable(targetId);
    if (!target) return;
    const auto* block = target->GetComponent<BlockInfo>();
    const auto* object = target->GetComponent<ObjectInfo>();
    if (IsBlock(*target) && block && !block->willBeDestroyed) {
        currentTargetObject = target;
        // Converting NaN or infinity to an integer is undefined, so such a value becomes 0 first.
        // The cast then drops the fraction: 74.9 is sent as 74.
        const float stable = std::isfinite(block->stability) ? block->stability : 0;
        SendTarget(&ShowTargetHealth::TargetSendBlockInfo, block->buildingHealth,
                   static_cast<std::int32_t>(stable));
    } else if (target->Layer() == engine::Layers::PlacementObject && object &&
               !object->Removing()) {
        currentTargetObject = target;
        // Sent before the door's rights on purpose of order: the client hides the door panel on
        // this message and shows it on the next.
        SendTarget(&ShowTargetHealth::TargetSendBlockInfo, object->objectHealth, std::int32_t{-1});
        const auto* door = target->GetComponent<DoorInfo>();
        if (!door || !target->CompareTag("Door")) return;
        const DoorRights rights = DoorRights::For(*door, object, Account());
        // The client receives mustEnterCode as canEnterPass, which shows the button for entering a
        // code.
        SendTarget(&ShowTargetHealth::TargetSendDoorInfo, rights.canAddLock, rights.canOpen,
                   rights.mustEnterCode, rights.canRemoveLock);
    } else if (target->Layer() == engine::Layers::BoxWithLoot) {
        const auto box = LootBoxHealth::ReadIn(GetWorld(), *target);
        if (!box) return;
        currentTargetObject = target;
        SendTarget(&ShowTargetHealth::TargetSendBlockInfo, std::int32_t{box->health},
                   std::int32_t{-1});
    }
}

// ClientInfo is looked up on the object itself, not on its parents, so the id has to be that of
// the character, as CharacterId finds it on the client.
void ShowTargetHealth::CmdRequestToTakePlayerNickName(std::uint32_t targetNetId) {
    const engine::GameObject* target = Reachable(targetNetId);
    const auto* character = target ? target->GetComponent<ClientInfo>() : nullptr;
    // The record's nickname is the one the character was given at its spawn.
    if (character && character->playerInfo)
        SendTarget(&ShowTargetHealth::TargetRequestToTakePlayerNickName,
                   character->playerInfo->nickName);
}

void ShowTargetHealth::CmdTryGetherBush(std::uint32_t targetBushNetId) {
    engine::GameObject* target = Reachable(targetBushNetId);
    auto* bush =
        target && target->CompareTag("Nettle") ? target->GetComponent<ResourceBush>() : nullptr;
    InventoryManager* inventory = inventoryManager.Get();
    // A bush already gathered, or one with less than one item to give, is refused without an
    // answer.
    if (!bush || bush->gethered || !inventory || bush->amount < 1) return;
    // Looked up before the bush is marked, so a resource without an item definition leaves the
    // bush untouched.
    const Inventory_Script* item = FindItemDefinition(GetWorld(), bush->resource);
    if (!item) return;
    // Marked before the items are handed out, so a repeated request stops at the check above.
    bush->gethered = true;
    bush->ResCD();
    // What does not fit lies at the player's feet.
    inventory->AddItemOrDrop(item, bush->amount, -1, "", -1);
}

}  // namespace game
