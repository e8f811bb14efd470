/*
 * Handles the server's side of cabinets: opening one, moving items in and out, and editing its
 * authorised list. CmdGetInCabinetInfo records the cabinet in targetCabinet, and puts and takes
 * are accepted for that cabinet alone until it is closed or another is opened. Ids arrive from the
 * phone, so a command that takes one looks the object up and tests reach again. Slot changes go
 * out through SendNewSlotInfoToClients, which finds viewers in OpenerRegistry, so the player who
 * acted is updated the same way as the others.
 */
#include "game/containers/CabinetOpener.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/containers/ContainerLookup.hpp"
#include "game/containers/OpenerRegistry.hpp"
#include "game/containers/PutIntoContainer.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/containers/WorldObjectId.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

CabinetOpener::CabinetOpener() {
    // Each open and each change runs the upkeep count for every viewer: opens a few a second,
    // the owner's list changes once a second.
    RegisterCommand("CmdGetInCabinetInfo", &CabinetOpener::CmdGetInCabinetInfo,
                    engine::CallBudget::Calls(3, 6));
    RegisterTargetRpc("TargetSendMaintenanceTime", &CabinetOpener::TargetSendMaintenanceTime);
    RegisterTargetRpc("TargetSendFullInCabinetInfo", &CabinetOpener::TargetSendFullInCabinetInfo);
    RegisterCommand("CmdAddItemInCabinet", &CabinetOpener::CmdAddItemInCabinet,
                    engine::CallBudget::Calls(10, 20));
    RegisterCommand("CmdRequestToTakeLootFromCabinet",
                    &CabinetOpener::CmdRequestToTakeLootFromCabinet,
                    engine::CallBudget::Calls(10, 20));
    RegisterTargetRpc("TargetSendInCabinetInfo", &CabinetOpener::TargetSendInCabinetInfo);
    RegisterCommand("CmdCallCloseCabinet", &CabinetOpener::CmdCallCloseCabinet,
                    engine::CallBudget::Calls(3, 6));
    RegisterCommand("CmdOpenPermissionsSettings", &CabinetOpener::CmdOpenPermissionsSettings,
                    engine::CallBudget::Calls(1, 1));
    RegisterTargetRpc("TargetOpenPermissionsSettings",
                      &CabinetOpener::TargetOpenPermissionsSettings);
    RegisterCommand("CmdAddAuthorized", &CabinetOpener::CmdAddAuthorized,
                    engine::CallBudget::Calls(1, 1));
    RegisterCommand("CmdClearAllAuthorized", &CabinetOpener::CmdClearAllAuthorized,
                    engine::CallBudget::Calls(1, 1));
}

// The server joins the registry and returns before any window is built; elsewhere the buttons and
// cells are set up instead. The registered flag lets OnDestroy undo exactly what was done here.
void CabinetOpener::Awake() {
    engine::GameObject& self = GetGameObject();
    engine::World& world = GetWorld();
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    if (!clientInfo) clientInfo = self.GetComponent<ClientInfo>();
    if (world.ServerActive()) {
        OpenerRegistry<CabinetOpener>::Add(world, *this);
        registered = true;
        return;
    }
    BindButtons();
    MakeCells();
}

void CabinetOpener::OnDestroy() {
    if (registered) OpenerRegistry<CabinetOpener>::Remove(GetWorld(), *this);
}

// Zero stands for no cabinet, which is why callers treat an id of 0 as nothing to do.
std::uint32_t CabinetOpener::TargetId() const {
    const engine::GameObject* cabinet = targetCabinet.Get();
    return cabinet ? WorldObjectId(*cabinet) : 0;
}

// Looks the cabinet up afresh for each call, so a player who walked off, or a cabinet already
// marked for removal, gets null even if it was opened earlier.
InCabinetScript* CabinetOpener::CabinetInReach(std::uint32_t targetId) const {
    auto* storage = ContainerLookup::Find<InCabinetScript>(GetWorld(), targetId);
    if (!storage || storage->willBeDestroy ||
        !ContainerLookup::InReach(GetGameObject(), storage->GetGameObject(), _reachDistance))
        return nullptr;
    return storage;
}

// Compares objects as well as ids: with cabinet 15 open, a command naming cabinet 12 gets null
// even when 12 is within reach.
InCabinetScript* CabinetOpener::OpenCabinetNamed(std::uint32_t targetId) const {
    InCabinetScript* storage = CabinetInReach(targetId);
    return storage && targetCabinet.Get() == &storage->GetGameObject() ? storage : nullptr;
}

BuildingAreaScript* CabinetOpener::OwnedArea(std::uint32_t targetId) const {
    auto* area = ContainerLookup::Find<BuildingAreaScript>(GetWorld(), targetId);
    const ClientInfo* sender = clientInfo.Get();
    // The empty id is refused before the comparison, since a player with no account bound would
    // otherwise match an area whose owner id is empty.
    if (!area || !sender || sender->PlayerId.empty() || sender->PlayerId != area->ownerAccountID ||
        !ContainerLookup::InReach(GetGameObject(), area->GetGameObject(), _reachDistance))
        return nullptr;
    return area;
}

// Walks the records from index 0 until one is missing, so its cost grows with the number of
// accounts and it relies on the indexes having no gaps.
bool CabinetOpener::KnownAccount(const std::string& accountId) const {
    const PlayerRecords* records = PlayerRecords::Of(GetWorld());
    if (!records) return false;
    for (int i = 0;; ++i) {
        const auto record = records->ByIndex(i);
        if (!record) return false;
        if (record->accountId == accountId) return true;
    }
}

void CabinetOpener::CmdGetInCabinetInfo(std::uint32_t targetId) {
    InCabinetScript* storage = CabinetInReach(targetId);
    if (!storage) return;
    // From here on this player counts as a viewer: puts and takes pass OpenCabinetNamed, and slot
    // changes by others are pushed to them.
    targetCabinet = &storage->GetGameObject();
    auto* area = storage->GetGameObject().GetComponent<BuildingAreaScript>();
    // The upkeep numbers arrive before the storage.
    if (area) area->PrepareMaintenanceResources(*this);
    const ClientInfo* sender = clientInfo.Get();
    // Tells the phone whether to show the add and clear buttons; the commands behind the list
    // check ownership again through OwnedArea.
    const bool own =
        area && sender && !sender->PlayerId.empty() && sender->PlayerId == area->ownerAccountID;
    if (OwnerConnection() == engine::kNoConnection) return;
    SendTarget(&CabinetOpener::TargetSendFullInCabinetInfo, targetId,
               SlotDataList(storage->cabinetStorageList), own);
}

void CabinetOpener::CmdAddItemInCabinet(std::uint32_t targetId, std::int32_t targetSlot) {
    InCabinetScript* storage = OpenCabinetNamed(targetId);
    InventoryManager* inventory = inventoryManager.Get();
    if (!storage || !inventory) return;
    // The callback passes reported slots to the viewers, and this is also how the acting player's
    // own window changes, as the command sends no separate reply.
    PutIntoContainer(*inventory, targetSlot, storage->cabinetStorageList,
                     [this, targetId](const SlotData& slot) {
                         SendNewSlotInfoToClients(targetId, slot.slotIndex, slot.itemId,
                                                  slot.amount);
                     });
}

void CabinetOpener::CmdRequestToTakeLootFromCabinet(std::uint32_t targetCab,
                                                    std::int32_t targetSlot) {
    InCabinetScript* storage = OpenCabinetNamed(targetCab);
    InventoryManager* inventory = inventoryManager.Get();
    // With 24 slots, indexes 0 to 23 pass. The negative test and the cast keep the comparison
    // signed.
    if (!storage || !inventory || targetSlot < 0 ||
        targetSlot >= static_cast<std::int32_t>(storage->cabinetStorageList.size()))
        return;
    SlotData& slot = storage->cabinetStorageList[targetSlot];
    // The slot is captured by reference so the callback sends what it holds after the take, not
    // before. It refers into the storage list, which must not be resized until the callback has
    // run.
    TakeSlotIntoInventory(*inventory, slot, [this, targetCab, &slot] {
        SendNewSlotInfoToClients(targetCab, slot.slotIndex, slot.itemId, slot.amount);
    });
}

void CabinetOpener::CmdCallCloseCabinet() {
    SRCloseCabinet();
}

void CabinetOpener::SRCloseCabinet() {
    if (!engine::RoleGuard::Server(GetWorld(), "void CabinetOpener::SRCloseCabinet()")) return;
    // Without a target, later puts and takes are refused and the viewer loop passes this player
    // by.
    targetCabinet = {};
}

void CabinetOpener::SendNewSlotInfoToClients(std::uint32_t targetCab, int _slotIndex, int _itemId,
                                             int _amount) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(
            world, "void CabinetOpener::SendNewSlotInfoToClients(uint,int,int,int)"))
        return;
    // Walks all registered openers and picks those with this cabinet open. If three players are
    // registered and two are viewing it, the upkeep is prepared twice, and each of the two with a
    // connection gets the slot.
    for (CabinetOpener* viewer : OpenerRegistry<CabinetOpener>::All(world)) {
        engine::GameObject* cabinet = viewer->targetCabinet.Get();
        if (targetCab == 0 || !cabinet || WorldObjectId(*cabinet) != targetCab) continue;
        if (auto* area = cabinet->GetComponent<BuildingAreaScript>())
            area->PrepareMaintenanceResources(*viewer);
        if (viewer->OwnerConnection() != engine::kNoConnection)
            viewer->SendTarget(&CabinetOpener::TargetSendInCabinetInfo, targetCab, _slotIndex,
                               _itemId, _amount);
    }
}

void CabinetOpener::IntermediarySendMaintenanceTime(std::int32_t woodCost, std::int32_t stoneCost,
                                                    std::int32_t metalCost, std::int32_t wood,
                                                    std::int32_t stone, std::int32_t metal) {
    if (!GetWorld().ServerActive() || OwnerConnection() == engine::kNoConnection) return;
    SendTarget(&CabinetOpener::TargetSendMaintenanceTime, woodCost, stoneCost, metalCost, wood,
               stone, metal);
}

void CabinetOpener::CmdOpenPermissionsSettings() {
    const ClientInfo* sender = clientInfo.Get();
    const std::shared_ptr<PlayerInfo> record = sender ? sender->playerInfo : nullptr;
    // The record holds its team weakly, so a player without a team, or whose team is gone, gets no
    // list and no window.
    const std::shared_ptr<TeamInfo> team = record ? record->activeTeam.lock() : nullptr;
    if (!team || OwnerConnection() == engine::kNoConnection) return;
    std::vector<std::shared_ptr<MemberInfo>> candidates;
    auto add = [&](const PlayerInfo& member) {
        candidates.push_back(std::make_shared<MemberInfo>(
            MemberInfo{.AccountId = member.accountId, .NickName = member.nickName}));
    };
    // The team's owner is kept apart from the members and is added first. The sender is not
    // filtered out here; the phone drops that entry when it draws the list.
    if (team->ownerPlayerInfo) add(*team->ownerPlayerInfo);
    for (const auto& member : team->members)
        if (member) add(*member);
    SendTarget(&CabinetOpener::TargetOpenPermissionsSettings, MemberInfoList(candidates));
}

void CabinetOpener::CmdAddAuthorized(std::uint32_t targetId, std::string target) {
    // Checks run from cheap to costly, with the walk over the records last. The size limit is
    // tested before adding: with 63 entries one more fits, with 64 the request is dropped.
    BuildingAreaScript* area = OwnedArea(targetId);
    // "" names nobody; the list names accounts this server knows, each once.
    if (!area || target.empty() || target.size() > MaxAccountIdBytes ||
        area->additionalAuthorized.size() >= MaxAuthorized ||
        std::ranges::find(area->additionalAuthorized, target) != area->additionalAuthorized.end() ||
        !KnownAccount(target))
        return;
    area->additionalAuthorized.push_back(std::move(target));
}

void CabinetOpener::CmdClearAllAuthorized(std::uint32_t targetId) {
    if (BuildingAreaScript* area = OwnedArea(targetId)) area->additionalAuthorized.clear();
}

}  // namespace game
