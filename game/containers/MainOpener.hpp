#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/containers/ContainerLookup.hpp"
#include "game/containers/StationViewers.hpp"
#include "game/core/ContainerTaps.hpp"
#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class FurnaceSlot;
class GeneralLootScript;
class InFurnaceScript;
class InventoryManager;
class InventorySlot;
class LootSlot;
class RecyclerLootScript;
class ResearchTableScript;
struct FurnaceSlotData;

// The character's opener of the station containers: repair bench, furnace, loot bag, recycler
// and research table. One aiming ray and one open button, rebound to the station under the
// crosshair; at most one station window at a time. On the server it holds this player's open
// station of each kind; on the owner's phone, where it is switched on at the end of loading, it
// also routes the inventory screen's taps into the open container.
class MainOpener : public engine::NetworkBehaviour, public ContainerTaps {
public:
    // The station the open button opens, in the order the aim tests their tags.
    enum class Station { None, RepairBench, Furnace, Loot, Recycler, ResearchTable };

    MainOpener();
    // Authored fields: "_reachDistance" and the child paths "openBtn", "RepairBenchPanel",
    // "FurnacePanel", "LootPanel", "_parent", "RecyclerPanel", "ResearchTablePanel" and the
    // close buttons "repairCloseBtn", "furnaceCloseBtn", "lootCloseBtn", "recyclerCloseBtn",
    // "researchCloseBtn"; the template key "slotTemplate". The station windows: "furnaceCells",
    // "recyclerCells" and "researchCells" (parents of the cells made from "furnaceCellTemplate"
    // and "stationCellTemplate"), "smeltingBG" (parent of the progress images), the on/off
    // buttons "onOffBtn" and "onOffRecyclerBtn" (each with its label as first child),
    // "researchCostText" and "beginResearchBtn".
    void Configure(const engine::FieldReader& fields) override;

    // Phone: open actions, bound to the open button by the aim.
    void OpenRepairMenu();
    void OpenFurnaceMenu();
    void OpenLootMenu();
    void OpenRecyclerMenu();
    void OpenRTMenu();
    // Phone: close actions, bound to the windows' close buttons.
    void CloseRepairMenu();
    void CloseFurnaceMenu();
    void CloseLootMenu();
    void CloseRecyclerMenu();
    void CloseRTMenu();
    // Phone: window openers; all but the furnace's open nothing while a station window is open.
    void EndFillingFurnaceInfo();
    void EndFillingLootInfo();
    void EndFillingRecyclerInfo();
    void EndFillingRTInfo();
    void TryToTakeLoot(std::int32_t targetSlotIndex);
    // Phone: a tapped furnace, recycler or research table cell that holds an item.
    void TryToTakeResource(std::int32_t furnaceSlotIndex);
    void TryToTakeRecycled(std::int32_t targetSlotIndex);
    void TryToTakeLootFromRT(std::int32_t targetSlotIndex);
    void OnBeginResearchButtonClick();
    // Phone: a recycler or research table cell drawn from its slot.
    void FillLootSlotFromSlotData(LootSlot& cell, const SlotData& data);
    // Phone, repair bench: a tapped inventory slot (`position` in `slots`) offers the owned
    // skins that fit its item, one button each; a button applies its skin to that slot.
    void ActiveRepairSystem(InventorySlot& slot, int position);
    void CreateSkinButton(std::string skinName, int targetSlotIndex);
    void ApplyNewSkin(std::string skinName, int targetSlotIndex);
    void LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image);

    // The inventory screen's taps (ContainerTaps), installed on the owner's phone.
    void PutIntoStorage(int position) override;
    void PutIntoCabinet(int position) override;
    void Repair(int position) override;
    void PutIntoRecycler(int slotIndex) override;
    void PutIntoResearchTable(int slotIndex) override;
    void PutResourceIntoFurnace(int position, int furnaceSlot) override;
    int FurnaceCellUnder(const engine::GameObject* underFinger) const override;

    // Server: the bag's list to every viewer that still exists, then its emptiness test.
    static void SyncNewLootInfoToActivePlayers(GeneralLootScript& bag);
    // Server: the disconnect's release: out of the open bag's viewers, no bag open.
    void ReleaseLoot();
    // Server: the disconnect's releases of the furnace lock and of the recycler's and research
    // table's viewers.
    void ReleaseFurnace();
    void ReleaseRecycler();
    void ReleaseResearchTable();
    // Server: the station pushes, to this player's connection when it has one.
    void SendFurnaceCell(const FurnaceSlotData& cell);
    void SendFurnaceIsOn(bool isOn);
    void SendSmeltingStep(std::int32_t step);
    void SendRecyclerLists(const SlotDataList& inputs, const SlotDataList& outputs);
    void SendRecyclerIsOn(bool isOn);
    void SendResearchSlots(const SlotData& item, const SlotData& scrap);

    // Repair bench and skins.
    void ChangeChosenItemSkin(std::string skinName, std::int32_t targetSlotIndex);
    // Furnace.
    void CmdCallOpenFurnace(engine::Vec3 _startPoint, engine::Vec3 _direction,
                            std::uint32_t targetId);
    void CmdOffUsingFurnace();
    void CmdCallPutResource(std::int32_t inventorySlotIndex, std::int32_t furnaceSlotIndex);
    void CmdTryToTakeResource(std::int32_t furnaceSlotIndex);
    void CmdTryToOnOffFurnace();
    void TargetOpenFurnaceCallback(std::int32_t _slotIndex, std::int32_t _itemId,
                                   std::int32_t _amount, bool isOn);
    void TargetUpdateFurnaceCallback(std::int32_t _slotIndex, std::int32_t _itemId,
                                     std::int32_t _amount);
    void TargetUpdateIsOn(bool isOn);
    void TargetSendSmeltingStep(std::int32_t currentStepOfSmelting);
    // Loot bag.
    void CmdCallOpenLoot(std::uint32_t targetId);
    void CmdCallCloseLoot();
    void CmdRequestToTakeLoot(std::int32_t targetSlotIndex);
    void TargetOpenLootCallback(const SlotDataList& _loot);
    // Research table.
    void CmdCallOpenRTMenu(std::uint32_t targetId);
    void CmdOffUsingRT();
    void CmdCallPutItemInRT(std::int32_t inventorySlotIndex);
    void CmdRequestToTakeLootFromRT(std::int32_t targetSlotIndex);
    void CmdBeginResearchItem();
    void TargetOpenRTCallback(const std::shared_ptr<SlotData>& _inputItemSlot,
                              const std::shared_ptr<SlotData>& _inputScrapSlot);
    // Recycler.
    void CmdCallOpenRecycler(std::uint32_t targetId);
    void CmdOffUsingRecycler();
    void CmdTryToOnOffRecycler();
    void CmdRequestToTakeRecycled(std::int32_t targetSlotIndex);
    void CmdCallPutResourceInRecycler(std::int32_t inventorySlotIndex);
    void TargetOpenRecyclerCallback(const SlotDataList& _inputSlots,
                                    const SlotDataList& _outputSlots);
    void TargetUpdateIsOnRecyclerUI(bool isOn);

    // Aiming.
    engine::Ref<engine::Camera> _mainCamera;  // the main camera when unset
    engine::Ref<engine::Button> openBtn;      // the stations' open button
    float _reachDistance = 6;
    engine::Vec3 startPoint{0}, direction{0};  // the last aiming ray
    engine::Ref<InventoryManager> inventoryManager;
    bool isInInv = false;  // a station window is open
    // Repair bench window.
    engine::Ref<engine::Image> targetItemIcon;
    std::string skinButtonTemplate;  // template key of one skin button
    engine::Ref<engine::GameObject> ownerSkinsList;
    // Windows.
    engine::Ref<engine::GameObject> RepairBenchPanel, FurnacePanel, LootPanel, RecyclerPanel,
        ResearchTablePanel;
    // Loot bag window.
    engine::Ref<engine::GameObject> _parent;  // holds the window's cells
    std::string slotTemplate;                 // template key of one cell
    std::vector<engine::Ref<LootSlot>> itemsInLoot;
    // Furnace window.
    std::vector<engine::Ref<FurnaceSlot>> itemsInFurnace;
    std::vector<engine::Ref<engine::Image>> smeltingBG;
    engine::Ref<engine::Image> onOffBtnImage;
    engine::Ref<engine::Text> onOffBtnText;
    // Recycler window: cells 0 to 5 the inputs, 6 to 11 the outputs.
    std::vector<engine::Ref<LootSlot>> inputInRecycler, outputInRecycler;
    engine::Ref<engine::Image> onOffRecyclerBtnImage;
    engine::Ref<engine::Text> onOffRecyclerBtnText;
    // Research table window.
    engine::Ref<LootSlot> inputItem, inputScrap;
    engine::Ref<engine::Text> researchCostText;
    engine::Ref<engine::GameObject> beginResearchBtn;
    // Phone: the station last aimed at; server: the station this player has open.
    engine::Ref<engine::GameObject> targetFurnace, targetLootObject, targetRecyclerObject,
        targetResearchTableObject;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Server: the station of component `Script` that `targetId` names, within reach; it becomes
    // the player's open station of its kind (`target`) and this opener one of its viewers.
    template <class Script>
    Script* OpenStation(std::uint32_t targetId, engine::Ref<engine::GameObject>& target) {
        auto* station = ContainerLookup::Find<Script>(GetWorld(), targetId);
        if (!station ||
            !ContainerLookup::InReach(GetGameObject(), station->GetGameObject(), _reachDistance))
            return nullptr;
        if (target.Get() != &station->GetGameObject()) Leave(target);
        target = &station->GetGameObject();
        station->AddViewer(*this);
        return station;
    }
    // Server: out of the viewers of the station `target` names; no station of that kind open.
    void Leave(engine::Ref<engine::GameObject>& target);
    bool InReach(const engine::GameObject& object) const;
    // Phone: the aim's station and object; the open button rebound to it.
    void BindOpenButton(Station station);
    void OpenWindow(engine::GameObject* panel, bool InventoryManager::*flag);
    void CloseWindow(engine::GameObject* panel, bool InventoryManager::*flag);
    void BindCloseButtons();
    // Server: whether a repair bench stands within reach of this character.
    bool RepairBenchInReach() const;
    void DestroySkinButtons();
    // Phone: the cells and buttons of the furnace, recycler and research table windows.
    void MakeStationCells();
    static void PaintOnOff(engine::Image* image, engine::Text* text, bool isOn);
    void PressFurnaceOnOff();
    void PressRecyclerOnOff();
    void DrawResearchCells(const SlotData& item, const SlotData& scrap);
    // Server: the furnace whose lock this player holds, usable and in reach.
    InFurnaceScript* HeldFurnace();
    // Server: the open recycler or research table, usable and in reach.
    RecyclerLootScript* OpenRecycler();
    ResearchTableScript* OpenResearchTable();
    bool RayStartFits(const engine::Vec3& start, const engine::Vec3& rayDirection) const;
    bool Connected() const;

    Station openBtnStation = Station::None;
    std::string openBtnPath, repairPanelPath, furnacePanelPath, lootPanelPath, parentPath,
        recyclerPanelPath, researchPanelPath, repairClosePath, furnaceClosePath, lootClosePath,
        recyclerClosePath, researchClosePath, targetItemIconPath, ownerSkinsListPath;
    bool skinReadPending = false;  // server: one owned-skin read at a time per player
    struct StationPaths {
        std::string furnaceCells, recyclerCells, researchCells, furnaceCellTemplate,
            stationCellTemplate, smeltingBG, onOffBtn, onOffRecyclerBtn, researchCostText,
            beginResearchBtn;
    } stationPaths;
};

}  // namespace game
