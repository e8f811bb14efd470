#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class InStorageScript;
class InventoryManager;
class StorageSlot;

// The character's storage box opener. On the server it holds the box this player has open
// (`targetCabinet`), applies puts and takes to it and pushes every change to the box's viewers;
// on the owner's phone, where it is switched on at the end of loading, it aims at boxes and
// draws the box window beside the inventory screen.
class StorageOpener : public engine::NetworkBehaviour {
public:
    static constexpr int WindowCells = 24;
    // A box of this many slots shows the cells after them shaded and inert.
    static constexpr int SmallBoxSlots = 12;

    StorageOpener();
    // Authored fields: "_reachDistance", "openBtn", "storageMenu", "cells" (the cells' parent),
    // "cellTemplate", "titlePanel", "closeBtn" (child paths or template keys), "shadedSprite".
    void Configure(const engine::FieldReader& fields) override;

    // Phone.
    void OpenStorage();
    void CloseStorage();
    void EndFillingCabinetInfo();
    void IntermediaryAddItemInCabinet(int targetSlot);
    void IntermediaryTakeLootFromCabinet(int targetSlot);

    // Server: one box slot to every player who has the box `targetCab` open.
    void SendNewSlotInfoToClients(std::uint32_t targetCab, int slotIndex, int itemId, int amount);
    // Server: that slot to this player when its open box is `targetCab`.
    void Test1(std::uint32_t targetCab, int slotIndex, int itemId, int amount);
    // Server: no box open any more.
    void SRCloseStorage();

    void CmdGetInStorageInfo(std::uint32_t targetId);
    void TargetSendFullInCabinetInfo(std::uint32_t targetId,
                                     const SlotDataList& cabinetStorageList);
    void CmdAddItemInCabinet(std::uint32_t targetId, std::int32_t targetSlot);
    void CmdRequestToTakeLootFromCabinet(std::uint32_t targetCab, std::int32_t targetSlot);
    void TargetSendInCabinetInfo(std::uint32_t targetId, std::int32_t slotIndex,
                                 std::int32_t itemId, std::int32_t amount);
    void CmdCallCloseStorage();

    engine::Ref<engine::Camera> _mainCamera;  // the main camera when unset
    engine::Ref<engine::GameObject> openBtn;
    engine::Ref<engine::GameObject> storageMenu;
    std::vector<engine::Ref<StorageSlot>> itemsInCabinet;
    engine::Ref<engine::Text> titlePanel;
    std::string shadedSprite;
    engine::Ref<InventoryManager> inventoryManager;
    float _reachDistance = 7;
    bool isInInv = false;
    // Phone: the box last aimed at; server: the box this player has open.
    engine::Ref<engine::GameObject> targetCabinet;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Server: the box `targetId` names when it is this player's open box, in reach and not
    // being destroyed; null otherwise.
    InStorageScript* OpenBox(std::uint32_t targetId) const;
    InStorageScript* BoxInReach(std::uint32_t targetId) const;
    std::uint32_t TargetId() const;
    // Phone: the cells after the small box's slots, by the size of the box shown.
    void ShadeCells(std::size_t boxSlots);
    void MakeCells();

    std::string openBtnPath, storageMenuPath, cellsPath, cellTemplate, titlePanelPath, closeBtnPath;
    bool registered = false;
};

}  // namespace game
