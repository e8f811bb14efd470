/*
 * Carries the hammer's actions from the owner's phone to the server: upgrading and demolishing
 * blocks and picking up deployables. The phone side finds an object and sends only its net id,
 * plus a level for some upgrades. The server side resolves that id through Target, which tests
 * hand, area and reach, then checks ownership and state before it changes anything. Most refusals
 * are silent; a shortage of resources or a refused demolition comes back as a HUD message. Both
 * sides rely on the sibling components looked up in Awake.
 */
#include "game/building/BuildingToolsScript.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/AreaRule.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {
namespace {

// An upgrade relays the new look to every viewer; a demolition or pick-up removes an object.
constexpr engine::CallBudget kHammer = engine::CallBudget::Calls(3, 6);

}  // namespace

// The commands run on the server at a phone's request, so each is registered with the kHammer
// budget. The target calls go the other way, from server to owner, and carry none.
BuildingToolsScript::BuildingToolsScript() {
    RegisterCommand("CmdUpgradeBlockToStaticLevel",
                    &BuildingToolsScript::CmdUpgradeBlockToStaticLevel, kHammer);
    RegisterCommand("CmdUpgradeBlock", &BuildingToolsScript::CmdUpgradeBlock, kHammer);
    RegisterTargetRpc("TargetSendWarning", &BuildingToolsScript::TargetSendWarning);
    RegisterCommand("CmdTryDemolishObject", &BuildingToolsScript::CmdTryDemolishObject, kHammer);
    RegisterTargetRpc("TargetSendDemolishWarning", &BuildingToolsScript::TargetSendDemolishWarning);
    RegisterCommand("CmdTryPickingUpObject", &BuildingToolsScript::CmdTryPickingUpObject, kHammer);
}

// A sibling that is missing leaves an empty reference; the methods here test for that before use
// and then do nothing or refuse.
void BuildingToolsScript::Awake() {
    engine::GameObject& self = GetGameObject();
    buildingSystem = self.GetComponent<BuildingSystem>();
    inventoryManager = self.GetComponent<InventoryManager>();
    inventorySync = self.GetComponent<InventorySync>();
    quickslotInventory = self.GetComponent<QuickslotInventory>();
    showTargetHealth = self.GetComponent<ShowTargetHealth>();
}

void BuildingToolsScript::OnEnable() {
    targetYRotation = 0;
}

void BuildingToolsScript::OnDisable() {
    targetYRotation = 0;
    if (engine::GameObject* panel = BuildingToolsPanel.Get()) panel->SetActive(false);
}

// Cycles through 0, 90, 180 and 270: from 270 the sum is 360, which wraps to 0.
void BuildingToolsScript::RotateObject() {
    targetYRotation += 90;
    if (targetYRotation >= 360) targetYRotation = 0;
}

// Sends only when the name ShowTargetHealth recorded matches the aimed block's definition, so a
// name and an object that disagree demolish nothing. `aim` needs no test of its own in the
// condition, since a block is found only through it.
void BuildingToolsScript::DemolishObject() {
    const ShowTargetHealth* aim = showTargetHealth.Get();
    engine::GameObject* target = aim ? aim->currentTargetObject.Get() : nullptr;
    const BlockInfo* block = target ? target->GetComponent<BlockInfo>() : nullptr;
    const auto* identity = target ? target->GetComponent<MyNetworkIdentity>() : nullptr;
    if (block && identity && aim->targetName == block->Definition().buildingName)
        SendCommand(&BuildingToolsScript::CmdTryDemolishObject, identity->netId);
}

// Nothing is checked on this side; reach, ownership, level and price are all judged in the
// command.
void BuildingToolsScript::RequestUpgrade(std::uint32_t blockNetId, std::int32_t level) {
    SendCommand(&BuildingToolsScript::CmdUpgradeBlockToStaticLevel, blockNetId, level);
}

// Takes its object from `targetObjectForPickingUp`, which must be set beforehand, and not from the
// current aim.
void BuildingToolsScript::PickingUpObject() {
    engine::GameObject* target = targetObjectForPickingUp.Get();
    const auto* identity = target ? target->GetComponent<MyNetworkIdentity>() : nullptr;
    if (identity && target->GetComponent<ObjectInfo>())
        SendCommand(&BuildingToolsScript::CmdTryPickingUpObject, identity->netId);
}

void BuildingToolsScript::TargetSendWarning() {
    HUDMessage::ShowMessage(GetWorld(), "Not enough resources for upgrade");
}

void BuildingToolsScript::TargetSendDemolishWarning(const std::string& message) {
    HUDMessage::ShowMessage(GetWorld(), message);
}

// Server --------------------------------------------------------------------------------------

std::string BuildingToolsScript::Account() const {
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    return client ? client->PlayerId : "";
}

// The gate every command passes first; null means refused, whichever test failed.
engine::GameObject* BuildingToolsScript::Target(std::uint32_t netId) const {
    engine::World& world = GetWorld();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* hand =
        hotBar ? hotBar->HandModel(hotBar->ActiveModelIndex()) : nullptr;
    // The hand is read from the server's own hot bar, so the request cannot claim a hammer that is
    // not held.
    if (!hand || hand->Name() != HammerModel) return nullptr;
    const engine::Vec3 at = GetTransform().Position();
    // The area is judged where the player stands, not where the target is.
    if (AreaRule::Judge(world, Account(), at) == AreaRule::Answer::Enemy) return nullptr;
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(netId);
    engine::GameObject* target = identity ? &identity->GetGameObject() : nullptr;
    // Measured between the two objects' positions. ReachSlack comes on top of the reach the
    // phone's ray uses, so an object aimed at near the limit is not refused here.
    if (!target ||
        glm::distance(target->GetTransform().Position(), at) > ReachDistance + ReachSlack)
        return nullptr;
    return target;
}

// A block already marked for destruction counts as no target, so a late or repeated request cannot
// upgrade or demolish it again.
BlockInfo* BuildingToolsScript::TargetBlock(std::uint32_t netId) const {
    engine::GameObject* target = Target(netId);
    BlockInfo* block = target ? target->GetComponent<BlockInfo>() : nullptr;
    return block && !block->willBeDestroyed ? block : nullptr;
}

// A block without an owner is open to everyone. Another player's block can be upgraded only
// through its cabinet, by the cabinet's owner or an account on its authorised list; without a
// cabinet the answer is no. Demolition is stricter and does not consult the cabinet.
bool BuildingToolsScript::MayUpgrade(const BlockInfo& block) const {
    const std::string account = Account();
    if (block.ownerClientID.empty() || block.ownerClientID == account) return true;
    const engine::GameObject* cabinetObject = block.cabinetOwner.Get();
    const auto* cabinet =
        cabinetObject ? cabinetObject->GetComponent<BuildingAreaScript>() : nullptr;
    if (!cabinet) return false;
    const auto& authorised = cabinet->additionalAuthorized;
    return cabinet->ownerAccountID == account ||
           std::find(authorised.begin(), authorised.end(), account) != authorised.end();
}

// All refusals come before the deduction, so resources are never taken for an upgrade that then
// stops halfway. `factor` multiplies the block's full health.
void BuildingToolsScript::Upgrade(BlockInfo& block, const UpgradeResource& cost, std::int32_t level,
                                  int factor) {
    engine::World& world = GetWorld();
    const Inventory_Script* item = FindItemDefinition(world, cost.item);
    InventoryManager* inventory = inventoryManager.Get();
    InventorySync* sync = inventorySync.Get();
    // Looks are stored from level 1 at index 0, so level 3 takes entry 2. A level of 0 would wrap
    // to a huge index and fail the size test below.
    const std::size_t key = static_cast<std::size_t>(level - 1);
    // A negative price has to be refused here, because any amount held would satisfy the
    // comparison further down.
    if (!item || !inventory || !sync || cost.amount < 0 ||
        key >= block.Definition().assetReferenceNameList.size())
        return;
    int held = 0;
    // Adds up all stacks of the item, so 30 in one slot and 25 in another cover a price of 50.
    for (const auto& ref : inventory->slots)
        if (const InventorySlot* slot = ref.Get(); slot && slot->Item() == item)
            held += slot->amount;
    if (held < cost.amount) {
        SendTarget(&BuildingToolsScript::TargetSendWarning);
        world.GetLog().Info("Not enough resources for upgrade");
        return;
    }
    sync->DeductionOfSlot(item->itemName, cost.amount);
    block.assetReferenceName = block.Definition().assetReferenceNameList[key];
    // The upgrade also repairs: a block with 120 left of 500 and a factor of 2 ends at 1000 of
    // 1000.
    block.startBuildingHealth *= factor;
    block.buildingHealth = block.startBuildingHealth;
    // Upkeep follows the step just paid, at a tenth of its price: 250 gives 25.
    block.SetMaintenanceCost({cost.item, cost.amount / 10});
    block.buildingLevel = level;
    // Comes last because it passes on the look chosen above. Without a streaming object the block
    // is still upgraded and paid for.
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(world))
        streaming->ReLoadBlock(block.GetGameObject(), block.assetReferenceName);
}

// Can go straight from level 1 to 3, charging `steps[1]` alone. The factor 4 then equals two
// doublings, so a block of 100 reaches 400 either way. A level that is not above the current one,
// or is neither 2 nor 3, changes nothing.
void BuildingToolsScript::CmdUpgradeBlockToStaticLevel(std::uint32_t targetObjectNetId,
                                                       std::int32_t targetLevel) {
    BlockInfo* block = TargetBlock(targetObjectNetId);
    if (!block || !MayUpgrade(*block)) return;
    const auto& steps = block->Definition().upgradeResource;
    if (targetLevel == 3 && block->buildingLevel < 3 && steps.size() > 1)
        Upgrade(*block, steps[1], 3, block->buildingLevel == 1 ? 4 : 2);
    else if (targetLevel == 2 && block->buildingLevel == 1 && !steps.empty())
        Upgrade(*block, steps[0], 2, 2);
}

// Goes up exactly one level and doubles the health: level 1 pays `steps[0]`, level 2 pays
// `steps[1]`. The size test covers definitions that list fewer steps.
void BuildingToolsScript::CmdUpgradeBlock(std::uint32_t targetObjectNetId) {
    BlockInfo* block = TargetBlock(targetObjectNetId);
    if (!block || !MayUpgrade(*block)) return;
    const auto& steps = block->Definition().upgradeResource;
    const std::int32_t level = block->buildingLevel;
    if ((level == 1 || level == 2) && steps.size() > static_cast<std::size_t>(level - 1))
        Upgrade(*block, steps[static_cast<std::size_t>(level - 1)], level + 1, 2);
}

void BuildingToolsScript::CmdTryDemolishObject(std::uint32_t targetObjectNetId) {
    BlockInfo* block = TargetBlock(targetObjectNetId);
    if (!block) return;
    const std::string account = Account();
    // Only the owner may demolish, except that a block without an owner is open to anyone who
    // passed Target.
    if (!block->ownerClientID.empty() && block->ownerClientID != account) {
        SendTarget(&BuildingToolsScript::TargetSendDemolishWarning, std::string("Enemy area"));
        return;
    }
    // The block is removed by way of damage, not destroyed directly here. At exactly
    // DemolishSeconds it is already too late.
    if (block->GetElapsedTime() < DemolishSeconds)
        block->TakeDamage(DemolishDamage);
    else
        SendTarget(&BuildingToolsScript::TargetSendDemolishWarning,
                   std::string("The construction can only be removed in the first 15 minutes "
                               "after installation"));
}

// Uses Target rather than TargetBlock, since a deployable needs an ObjectInfo and not a BlockInfo.
// The test of Removing() keeps a second request from earning a second item for the same object.
void BuildingToolsScript::CmdTryPickingUpObject(std::uint32_t targetObjectNetId) {
    engine::GameObject* target = Target(targetObjectNetId);
    ObjectInfo* record = target ? target->GetComponent<ObjectInfo>() : nullptr;
    InventoryManager* inventory = inventoryManager.Get();
    if (!record || !inventory || record->Removing() || !record->canBePickedUp) return;
    if (!record->ownerClientID.empty() && record->ownerClientID != Account()) return;
    // A locked door keeps its lock: it is not picked up while one is fitted.
    if (const engine::GameObject* lock = record->codeLockModel.Get(); lock && lock->ActiveSelf())
        return;
    // The item is looked up before the object is destroyed, so a record whose item has no
    // definition stays standing instead of vanishing with nothing in return.
    const Inventory_Script* item = FindItemDefinition(GetWorld(), record->starterItem);
    if (!item) return;
    record->DestroyObject();
    inventory->AddItemOrDrop(item, 1, -1, "", -1);
}

}  // namespace game
