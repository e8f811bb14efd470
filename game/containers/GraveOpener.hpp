#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace game {

class GraveLootScript;
class GraveSlot;
class InventoryManager;

// The character's grave opener. On the server it remembers the grave this player last opened
// (`targetGrave`) and hands out its entries; on the owner's phone, where it is switched on at the
// end of loading, it aims at graves every frame and draws the grave window, one cell per
// inventory slot.
class GraveOpener : public engine::NetworkBehaviour {
public:
    GraveOpener();
    // Authored fields: "_reachDistance", the child paths "openBtn", "graveMenu", "cells" (the
    // cells' parent), "closeBtn", and the template key "cellTemplate".
    void Configure(const engine::FieldReader& fields) override;

    // Phone.
    void OpenGrave();
    void CloseGrave();
    void EndFillingGraveInfo();
    void IntermediaryTakeLootFromGrave(int targetSlot);

    // Server: one grave slot to every player whose last opened grave is `targetCab`.
    static void SendNewSlotInfoToClients(engine::World& world, std::uint32_t targetCab,
                                         int slotIndex, int itemId, int amount);
    // Server: that slot to this player when its grave is `targetCab`.
    void Test1(std::uint32_t targetCab, int slotIndex, int itemId, int amount);

    void CmdGetInGraveInfo(std::uint32_t targetId);
    void TargetSendInGraveInfo(std::uint32_t targetId, std::int32_t _slotIndex,
                               std::int32_t _itemId, std::int32_t _amount);
    void CmdRequestToTakeLootFromGrave(std::uint32_t targetCab, std::int32_t targetSlot);

    engine::Ref<engine::Camera> _mainCamera;  // the main camera when unset
    engine::Ref<engine::GameObject> openBtn;
    engine::Ref<engine::GameObject> graveMenu;
    std::vector<engine::Ref<GraveSlot>> graveSlots;
    engine::Ref<InventoryManager> inventoryManager;
    float _reachDistance = 7;
    bool isInInv = false;
    // Phone: the grave last aimed at; server: the grave this player last opened.
    engine::Ref<engine::GameObject> targetGrave;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Server: the grave named by `targetId` when it is a live grave within reach; else null.
    GraveLootScript* GraveInReach(std::uint32_t targetId) const;
    std::uint32_t TargetGraveId() const;
    // Phone: one cell per inventory slot, made when the opener wakes.
    void MakeCells();

    // Phone: the grave whose open this phone asked for and whose reply has not ended yet.
    std::uint32_t awaitedGrave = 0;
    std::string openBtnPath, graveMenuPath, cellsPath, cellTemplate, closeBtnPath;
};

}  // namespace game
