/*
 * Places a deployable in two stages: the phone applies quick area checks and sends a command, and
 * the server decides again from its own state. The server checks the name, pose, reach and hot bar
 * before it builds the object, then judges area and support with the object's own components. Only
 * an accepted object is linked, given an owner and spawned, and the item is paid for last.
 */
#include "game/building/PlacementController.hpp"

#include <cmath>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/AreaRule.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/SleepingBagOwner.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

// Network ids start at 2: 0 and 1 both name the ground.
bool NamesGround(std::uint32_t netId) {
    return netId <= 1;
}

// Contact is measured against the support's solid colliders, not its origin, so a point far along
// a wide block still counts. Colliders on objects below the support in the hierarchy count as its
// own.
bool TouchesCollider(engine::World& world, const engine::GameObject& support,
                     const engine::Vec3& point, float gap) {
    std::vector<engine::Collider*> found(64);
    const std::size_t count = engine::PhysicsWorld::Of(world).OverlapSphere(
        point, gap, found, engine::Layers::All, engine::TriggerQuery::Ignore);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::GameObject& object = found[i]->GetGameObject();
        if (&object == &support || object.GetTransform().IsChildOf(support)) return true;
    }
    return false;
}

// The distance is taken to each door point in turn and one within the gap is enough; points whose
// object is gone are skipped.
bool AtDoorPoint(const BlockInfo& frame, const engine::Vec3& point) {
    for (const auto& ref : frame.doorConnectionPoints)
        if (const engine::GameObject* at = ref.Get();
            at && glm::distance(at->GetTransform().Position(), point) <=
                      PlacementController::DoorPointGap)
            return true;
    return false;
}

}  // namespace

PlacementController::PlacementController() {
    // One per hot-bar placeable; each makes an object.
    RegisterCommand("CmdPlacementObject", &PlacementController::CmdPlacementObject,
                    engine::CallBudget::Calls(3, 6));
}

void PlacementController::Awake() {
    engine::GameObject& self = GetGameObject();
    inventoryManager = self.GetComponent<InventoryManager>();
    quickslotInventory = self.GetComponent<QuickslotInventory>();
    buildingInspection = self.GetComponent<BuildingInspection>();
}

// Phone ---------------------------------------------------------------------------------------

void PlacementController::PlaceObject(const std::string& objName, const engine::Vec3& position,
                                      const engine::Quat& rotation, std::uint32_t _netId,
                                      bool ladder) {
    engine::World& world = GetWorld();
    const BuildingInspection* inspection = buildingInspection.Get();
    if (inspection) inspection->PlayPlaceEffect(position, rotation);
    // Ladders are exempt from the enemy-area rule here, as they are on the server, where the
    // "Ladder" tag decides.
    if (inspection && inspection->enemyArea && !ladder) {
        HUDMessage::ShowMessage(world, "Close to enemy's building");
        return;
    }
    if (inspection && inspection->myArea && objName == CabinetName) {
        HUDMessage::ShowMessage(world, "Cannot place two Cabinet");
        return;
    }
    SendCommand(&PlacementController::CmdPlacementObject, objName, position, rotation, _netId);
    // The component switches off only after a command is sent; the two refusals above leave it
    // enabled for another try.
    SetEnabled(false);
}

// Server --------------------------------------------------------------------------------------

InventorySlot* PlacementController::HotBarSlotFor(const std::string& objName) const {
    // Finds the slot that pays for the placement: the first placeable item with a positive amount
    // whose template name is the preview prefix followed by `objName`. Null means the player has
    // nothing to place.
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    if (!hotBar) return nullptr;
    const std::string preview = std::string(PreviewPrefix) + objName;
    for (int i = 0; i < hotBar->HotBarSize(); ++i) {
        InventorySlot* slot = hotBar->HotBarSlot(i);
        const Inventory_Script* item = slot ? slot->Item() : nullptr;
        if (item && item->isPlacementable && slot->amount > 0 &&
            item->itemTemplateForUsage == preview)
            return slot;
    }
    return nullptr;
}

engine::GameObject* PlacementController::Support(std::uint32_t _netId, const engine::Vec3& objPos,
                                                 bool groundAllowed, bool door) const {
    engine::World& world = GetWorld();
    // Ground needs a known terrain height near `objPos.y`, whether the point is above or below it,
    // and a deployable that may stand there. Doors are refused because they need a frame.
    if (NamesGround(_netId)) {
        GameManager* manager = GameManager::Instance(world);
        const std::optional<float> ground =
            engine::MyTransformSync::GroundHeightAt(world, objPos.x, objPos.z);
        if (!manager || !groundAllowed || door || !ground ||
            std::abs(*ground - objPos.y) > GroundGap)
            return nullptr;
        return &manager->GetGameObject();
    }
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(_netId);
    engine::GameObject* support = identity ? &identity->GetGameObject() : nullptr;
    const BlockInfo* block = support ? support->GetComponent<BlockInfo>() : nullptr;
    // A block already on its way out is no support, since whatever was attached would go with it.
    if (!block || block->willBeDestroyed) return nullptr;
    // A door takes a tagged frame that has no door yet and must sit near one of its door points;
    // collider contact is not asked for.
    if (door)
        return support->CompareTag("DoorFrame") && !block->activeDoor.Get() &&
                       AtDoorPoint(*block, objPos)
                   ? support
                   : nullptr;
    return TouchesCollider(world, *support, objPos, SupportGap) ? support : nullptr;
}

void PlacementController::CmdPlacementObject(const std::string& objName, const engine::Vec3& objPos,
                                             const engine::Quat& newRotation,
                                             std::uint32_t _netId) {
    engine::World& world = GetWorld();
    const auto& tables = world.Statics<WorldContent>().tables;
    const NamedTemplate* entry = tables ? tables->FindPlacementObject(objName) : nullptr;
    if (!entry) {
        world.GetLog().Error("Error! Name of placementObjects is incorrect");
        return;
    }
    // The finite tests are needed because comparisons with NaN are false and would let such a pose
    // through. The rotation must be of unit length to within 0.001, so a length of 1.002 is
    // dropped. Reach is measured from this component's own position.
    if (!engine::IsFinite(objPos) || !engine::IsFinite(newRotation) ||
        std::abs(glm::length(newRotation) - 1) > 1e-3f ||
        glm::distance(objPos, GetTransform().Position()) > ReachDistance + ReachSlack)
        return;
    // The slot is looked up before anything is built, so a player without the item causes no
    // object to be made.
    InventorySlot* slot = HotBarSlotFor(objName);
    if (!slot) {
        world.GetLog().Warning("CmdPlacementObject dropped: no " + objName + " on the hot bar");
        return;
    }
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    const std::string account = client ? client->PlayerId : "";
    const AreaRule::Answer area = AreaRule::Judge(world, account, objPos);

    // The object is built before the remaining checks because its terrain permission, tag and
    // cabinet component are read from the instance.
    engine::GameObject* object =
        engine::Assets::Of(world).Instantiate(entry->templateKey, objPos, newRotation);
    ObjectInfo* record = object ? object->GetComponent<ObjectInfo>() : nullptr;
    BuildingAreaScript* cabinet = object ? object->GetComponent<BuildingAreaScript>() : nullptr;
    const bool door = object && object->CompareTag("Door");
    engine::GameObject* support =
        record ? Support(_netId, objPos, record->canPlaceOnTerrain, door) : nullptr;
    const bool enemy = area == AreaRule::Answer::Enemy && !object->CompareTag("Ladder");
    // One cabinet to an area: a second in the player's own is refused as on the phone.
    const bool secondCabinet = cabinet && area == AreaRule::Answer::Mine;
    // Support is looked up only for an object with an ObjectInfo, so past this test both `record`
    // and `support` are set. A refused object is destroyed without being spawned, and the item
    // stays in its slot.
    if (!support || enemy || secondCabinet) {
        if (object) world.Destroy(object);
        return;
    }
    record->attachedBlock = support;
    // This reads `attachedBlock`, so the assignment above must come first. Support has already
    // applied the same terrain rule; what remains is linking the deployable to its block.
    record->CheckAttachedBlock();
    record->ownerClientID = account;
    if (cabinet) {
        cabinet->ownerAccountID = account;
        world.GetLog().Info("OwnerAccountID = " + account + ".\n");
    } else if (auto* bag = object->GetComponent<SleepingBagOwner>()) {
        // The bag joins its owner's revival points.
        const PlayerRecords* records = PlayerRecords::Of(world);
        // Without player records the index is -1: the bag still gets its account but joins no
        // list.
        const int index = records ? records->IndexOfAccount(account) : -1;
        bag->SetOwner(account, index);
        if (const std::shared_ptr<PlayerInfo> owner = records ? records->ByIndex(index) : nullptr)
            owner->sleepingBagsHashList.emplace_back(*object);
        world.GetLog().Info("New sleeping bag, owner = " + account + ".\n");
    } else if (door) {
        // Recording the door makes Support refuse a second one for this frame. The BlockInfo
        // exists because Support accepts a door only on a block.
        support->GetComponent<BlockInfo>()->activeDoor = object;
    }
    // Owner and links are set before the spawn, so the object enters the network with them in
    // place.
    engine::NetworkServer::Of(world).Spawn(*object, {.hidden = true});
    // One item is taken for each placed object: an amount of 3 becomes 2 and the inventory is
    // updated, while 1 becomes 0 and the slot is cleared.
    if (--slot->amount <= 0)
        inventoryManager->Nullify(*slot);
    else
        inventoryManager->InventoryOneUpdate();
}

}  // namespace game
