#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/building/MaintenanceViewer.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BuildingAreaScript;
class CabinetSlot;
class ClientInfo;
class InCabinetScript;
class InventoryManager;

// The character's cabinet opener. On the server it holds the cabinet this player has open
// (`targetCabinet`), applies puts and takes to its storage, pushes every change with fresh
// upkeep numbers to the cabinet's viewers, and lets the cabinet's owner manage its authorised
// list. On the owner's phone it aims at cabinets and draws the cabinet and authorise windows.
class CabinetOpener : public engine::NetworkBehaviour, public MaintenanceViewer {
public:
    // The authorised list's bounds: an account id's length, and the number of entries.
    static constexpr std::size_t MaxAccountIdBytes = 128;
    static constexpr std::size_t MaxAuthorized = 64;

    CabinetOpener();
    // Authored fields: "_reachDistance", and the child paths "openBtn", "cabinetMenu",
    // "BuildingMaintenanceCostsPanel", "buildingMaintenanceTime", "cells", "closeBtn",
    // "permissionMenu", "permissionCloseBtn", "contentParent", "AddPermBtn", "ClearBtn"; the
    // template keys "cellTemplate", "memberTemplate"; "cellCount".
    void Configure(const engine::FieldReader& fields) override;

    // Phone.
    void OpenCabinet();
    void CloseCabinet();
    void ClearAllAuthorized();
    void IntermediaryAddItemInCabinet(int targetSlot);
    void IntermediaryTakeLootFromCabinet(int targetSlot);

    // Server: one cabinet slot, after fresh upkeep numbers, to every player who has it open.
    void SendNewSlotInfoToClients(std::uint32_t targetCab, int _slotIndex, int _itemId,
                                  int _amount);
    // Server: no cabinet open any more.
    void SRCloseCabinet();
    // Server: the upkeep numbers to this player's phone.
    void IntermediarySendMaintenanceTime(std::int32_t woodCost, std::int32_t stoneCost,
                                         std::int32_t metalCost, std::int32_t wood,
                                         std::int32_t stone, std::int32_t metal) override;

    void CmdGetInCabinetInfo(std::uint32_t targetId);
    void TargetSendMaintenanceTime(std::int32_t _woodMaintenanceCost,
                                   std::int32_t _stoneMaintenanceCost,
                                   std::int32_t _metalMaintenanceCost, std::int32_t _woodCounted,
                                   std::int32_t _stoneCounted, std::int32_t _metalCounted);
    void TargetSendFullInCabinetInfo(std::uint32_t targetId,
                                     const SlotDataList& _cabinetStorageList, bool own);
    void CmdAddItemInCabinet(std::uint32_t targetId, std::int32_t targetSlot);
    void CmdRequestToTakeLootFromCabinet(std::uint32_t targetCab, std::int32_t targetSlot);
    void TargetSendInCabinetInfo(std::uint32_t targetId, std::int32_t _slotIndex,
                                 std::int32_t _itemId, std::int32_t _amount);
    void CmdCallCloseCabinet();
    void CmdOpenPermissionsSettings();
    void TargetOpenPermissionsSettings(const MemberInfoList& teamInfo);
    void CmdAddAuthorized(std::uint32_t targetId, std::string target);
    void CmdClearAllAuthorized(std::uint32_t targetId);

    engine::Ref<engine::Camera> _mainCamera;  // the main camera when unset
    engine::Ref<engine::GameObject> openBtn;
    engine::Ref<engine::GameObject> cabinetMenu;
    engine::Ref<engine::GameObject> BuildingMaintenanceCostsPanel;
    engine::Ref<engine::Text> buildingMaintenanceTime;
    std::vector<engine::Ref<CabinetSlot>> itemsInCabinet;
    engine::Ref<InventoryManager> inventoryManager;
    float _reachDistance = 7;
    bool isInInv = false;
    // Phone: the cabinet last aimed at; server: the cabinet this player has open.
    engine::Ref<engine::GameObject> targetCabinet;
    engine::Ref<ClientInfo> clientInfo;  // server: the account bound to this player
    engine::Ref<engine::GameObject> permissionMenu;
    engine::Ref<engine::GameObject> contentParent;
    engine::Ref<engine::GameObject> AddPermBtn, ClearBtn;
    std::string memberTemplate;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Server: the cabinet `targetId` names when it is within reach and its removal has not
    // begun; OpenCabinetNamed also needs it to be this player's open cabinet.
    InCabinetScript* CabinetInReach(std::uint32_t targetId) const;
    InCabinetScript* OpenCabinetNamed(std::uint32_t targetId) const;
    // Server: the area of `targetId` when the sender is its owner and it is within reach.
    BuildingAreaScript* OwnedArea(std::uint32_t targetId) const;
    bool KnownAccount(const std::string& accountId) const;
    std::uint32_t TargetId() const;
    // Phone: the aimed cabinet's cells drawn from the list.
    void DrawCells(const SlotDataList& list);
    void BindButtons();
    void MakeCells();

    std::string openBtnPath, cabinetMenuPath, costsPanelPath, timePath, cellsPath, closeBtnPath,
        permissionMenuPath, permissionClosePath, contentParentPath, addPermPath, clearPath,
        cellTemplate;
    int cellCount = 0;
    bool registered = false;
};

}  // namespace game
