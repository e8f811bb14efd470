/*
 * Connects a player with repair benches, furnaces, loot bags, recyclers and research tables.
 * Update aims from the screen centre, remembers the station it meets and gives the shared open
 * button that station's action. For all but the repair bench, the open methods shown here only
 * send the object id to the server, and the window appears when the matching EndFilling method
 * runs. Closing sends a leave command and shuts the window at once. isInInv is shared by the
 * stations, and taps in the inventory screen arrive through ContainerTaps and are passed on from
 * here.
 */
#include "game/containers/MainOpener.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/containers/AimRay.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/containers/WorldObjectId.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

MainOpener::MainOpener() {
    // Opens answer the station's contents: a few a second. Puts and takes are taps; the on/off
    // switches and the research start are single presses.
    const auto opens = engine::CallBudget::Calls(3, 6);
    const auto taps = engine::CallBudget::Calls(10, 20);
    const auto stationTaps = engine::CallBudget::Calls(20, 20);
    const auto switches = engine::CallBudget::Calls(2, 2);
    // Commands are registered with a call budget because phones send them; the target calls run
    // the other way and are registered without one.
    RegisterCommand("ChangeChosenItemSkin", &MainOpener::ChangeChosenItemSkin, opens);
    RegisterCommand("CmdCallOpenFurnace", &MainOpener::CmdCallOpenFurnace, opens);
    RegisterCommand("CmdOffUsingFurnace", &MainOpener::CmdOffUsingFurnace, opens);
    RegisterCommand("CmdCallPutResource", &MainOpener::CmdCallPutResource, stationTaps);
    RegisterCommand("CmdTryToTakeResource", &MainOpener::CmdTryToTakeResource, stationTaps);
    RegisterCommand("CmdTryToOnOffFurnace", &MainOpener::CmdTryToOnOffFurnace, switches);
    RegisterTargetRpc("TargetOpenFurnaceCallback", &MainOpener::TargetOpenFurnaceCallback);
    RegisterTargetRpc("TargetUpdateFurnaceCallback", &MainOpener::TargetUpdateFurnaceCallback);
    RegisterTargetRpc("TargetUpdateIsOn", &MainOpener::TargetUpdateIsOn);
    RegisterTargetRpc("TargetSendSmeltingStep", &MainOpener::TargetSendSmeltingStep);
    RegisterCommand("CmdCallOpenLoot", &MainOpener::CmdCallOpenLoot, opens);
    RegisterCommand("CmdCallCloseLoot", &MainOpener::CmdCallCloseLoot, opens);
    RegisterCommand("CmdRequestToTakeLoot", &MainOpener::CmdRequestToTakeLoot, taps);
    RegisterTargetRpc("TargetOpenLootCallback", &MainOpener::TargetOpenLootCallback);
    RegisterCommand("CmdCallOpenRTMenu", &MainOpener::CmdCallOpenRTMenu, opens);
    RegisterCommand("CmdOffUsingRT", &MainOpener::CmdOffUsingRT, opens);
    RegisterCommand("CmdCallPutItemInRT", &MainOpener::CmdCallPutItemInRT, stationTaps);
    RegisterCommand("CmdRequestToTakeLootFromRT", &MainOpener::CmdRequestToTakeLootFromRT,
                    stationTaps);
    RegisterCommand("CmdBeginResearchItem", &MainOpener::CmdBeginResearchItem, opens);
    RegisterTargetRpc("TargetOpenRTCallback", &MainOpener::TargetOpenRTCallback);
    RegisterCommand("CmdCallOpenRecycler", &MainOpener::CmdCallOpenRecycler, opens);
    RegisterCommand("CmdOffUsingRecycler", &MainOpener::CmdOffUsingRecycler, opens);
    RegisterCommand("CmdTryToOnOffRecycler", &MainOpener::CmdTryToOnOffRecycler, switches);
    RegisterCommand("CmdRequestToTakeRecycled", &MainOpener::CmdRequestToTakeRecycled, stationTaps);
    RegisterCommand("CmdCallPutResourceInRecycler", &MainOpener::CmdCallPutResourceInRecycler,
                    stationTaps);
    RegisterTargetRpc("TargetOpenRecyclerCallback", &MainOpener::TargetOpenRecyclerCallback);
    RegisterTargetRpc("TargetUpdateIsOnRecyclerUI", &MainOpener::TargetUpdateIsOnRecyclerUI);
}

// Stores paths and template keys without touching a child object. Awake and BindCloseButtons use
// them later to find the panels and buttons.
void MainOpener::Configure(const engine::FieldReader& fields) {
    fields.Read("_reachDistance", _reachDistance);
    fields.Read("openBtn", openBtnPath);
    fields.Read("RepairBenchPanel", repairPanelPath);
    fields.Read("FurnacePanel", furnacePanelPath);
    fields.Read("LootPanel", lootPanelPath);
    fields.Read("_parent", parentPath);
    fields.Read("slotTemplate", slotTemplate);
    fields.Read("RecyclerPanel", recyclerPanelPath);
    fields.Read("ResearchTablePanel", researchPanelPath);
    fields.Read("repairCloseBtn", repairClosePath);
    fields.Read("furnaceCloseBtn", furnaceClosePath);
    fields.Read("lootCloseBtn", lootClosePath);
    fields.Read("recyclerCloseBtn", recyclerClosePath);
    fields.Read("researchCloseBtn", researchClosePath);
    fields.Read("targetItemIcon", targetItemIconPath);
    fields.Read("skinButtonTemplate", skinButtonTemplate);
    fields.Read("ownerSkinsList", ownerSkinsListPath);
    fields.Read("furnaceCells", stationPaths.furnaceCells);
    fields.Read("recyclerCells", stationPaths.recyclerCells);
    fields.Read("researchCells", stationPaths.researchCells);
    fields.Read("furnaceCellTemplate", stationPaths.furnaceCellTemplate);
    fields.Read("stationCellTemplate", stationPaths.stationCellTemplate);
    fields.Read("smeltingBG", stationPaths.smeltingBG);
    fields.Read("onOffBtn", stationPaths.onOffBtn);
    fields.Read("onOffRecyclerBtn", stationPaths.onOffRecyclerBtn);
    fields.Read("researchCostText", stationPaths.researchCostText);
    fields.Read("beginResearchBtn", stationPaths.beginResearchBtn);
}

void MainOpener::Awake() {
    engine::GameObject& self = GetGameObject();
    // A reference that is already set is kept, here and below; only the empty ones are looked up
    // among the children.
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    auto child = [&self](const std::string& path) { return self.FindChild(path); };
    if (!openBtn) openBtn = self.FindChildComponent<engine::Button>(openBtnPath);
    if (!RepairBenchPanel) RepairBenchPanel = child(repairPanelPath);
    if (!FurnacePanel) FurnacePanel = child(furnacePanelPath);
    if (!LootPanel) LootPanel = child(lootPanelPath);
    if (!_parent) _parent = child(parentPath);
    if (!RecyclerPanel) RecyclerPanel = child(recyclerPanelPath);
    if (!ResearchTablePanel) ResearchTablePanel = child(researchPanelPath);
    if (!targetItemIcon)
        targetItemIcon = self.FindChildComponent<engine::Image>(targetItemIconPath);
    if (!ownerSkinsList) ownerSkinsList = child(ownerSkinsListPath);
    // Only a world in the client role gets close buttons and station cells, since nobody taps a
    // window on the server.
    if (GetWorld().GetRole() == engine::World::Role::Client) {
        BindCloseButtons();
        MakeStationCells();
    }
}

void MainOpener::BindCloseButtons() {
    engine::GameObject& self = GetGameObject();
    engine::Ref<MainOpener> ref(this);
    // Path and action are paired here, and the listener copies the Ref and the method pointer, so
    // it does not depend on this function's locals. A path without a button is passed over, and a
    // tap after the opener is gone does nothing.
    auto bind = [&self, ref](const std::string& path, void (MainOpener::*action)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([ref, action] {
                if (ref) (ref.Get()->*action)();
            });
    };
    bind(repairClosePath, &MainOpener::CloseRepairMenu);
    bind(furnaceClosePath, &MainOpener::CloseFurnaceMenu);
    bind(lootClosePath, &MainOpener::CloseLootMenu);
    bind(recyclerClosePath, &MainOpener::CloseRecyclerMenu);
    bind(researchClosePath, &MainOpener::CloseRTMenu);
}

void MainOpener::OnEnable() {
    // Switched on only on the owner's phone: the inventory screen's taps come here.
    if (GetWorld().GetRole() == engine::World::Role::Client) ContainerTaps::Install(*this, *this);
}

void MainOpener::Update() {
    using L = engine::Layers;
    // Clearing these bits lets the ray pass through other players, terrain, build previews and
    // connection points, so none of them hides a station standing behind it.
    constexpr L::Mask mask =
        L::DefaultRaycast &
        ~(L::Bit(L::BlockPlan) | L::Bit(L::ItemsPickUpChecker) | L::Bit(L::Terrain) |
          L::Bit(L::Player) | L::Bit(L::BaseConnection) | L::Bit(L::WallConnection) |
          L::Bit(L::CeilingConnection) | L::Bit(L::DoorConnection) | L::Bit(L::StairsConnection));
    const InventoryManager* inventory = inventoryManager.Get();
    const auto* crafts = GetGameObject().GetComponent<CraftManager>();
    // Either screen covers the aim, so the button is hidden and the remembered targets stay as
    // they were.
    const bool screenOpen = (inventory && inventory->isOpened) || (crafts && crafts->isOpened);
    engine::Button* button = openBtn.Get();
    auto hide = [button] {
        if (button) button->GetGameObject().SetActive(false);
    };
    engine::World& world = GetWorld();
    // An assigned camera wins over the world's main camera; with neither there is nothing to aim
    // with.
    engine::Camera* camera = _mainCamera ? _mainCamera.Get() : engine::Camera::Main(world);
    if (screenOpen || !camera) return hide();
    const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
    // The ray goes through the middle of the screen: at 1920 by 1080 that is the point 960, 540.
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2));
    // Origin and direction are kept because OpenFurnaceMenu sends them along with the furnace id.
    // They are stored before the hit test, so they follow the aim even when it meets nothing.
    startPoint = ray.origin;
    direction = ray.direction;
    const auto hit = AimRay(world, camera, _reachDistance, mask);
    // A hit on any layer other than PlacementObject hides the button just as a miss does.
    if (!hit || !hit->object || hit->object->Layer() != L::PlacementObject) return hide();
    engine::GameObject* object = hit->object;
    const std::string& tag = object->Tag();
    // The tag decides the kind of station. The repair bench stores no target, while the other four
    // keep the object so that the tap can find its id. Looking away hides the button but does not
    // clear the target, which therefore means the last station of that kind aimed at.
    Station station = Station::None;
    if (tag == "RepairBench") {
        station = Station::RepairBench;
    } else if (tag == "Furnace") {
        station = Station::Furnace;
        targetFurnace = object;
    } else if (tag == "Loot") {
        station = Station::Loot;
        targetLootObject = object;
    } else if (tag == "Recycler") {
        station = Station::Recycler;
        targetRecyclerObject = object;
    } else if (tag == "ResearchTable") {
        station = Station::ResearchTable;
        targetResearchTableObject = object;
    } else {
        // A placed object with some other tag, such as a wall, offers nothing to open.
        return hide();
    }
    // While a station window is open the button is neither rebound nor shown. The target has
    // already been updated by this point.
    if (isInInv) return;
    BindOpenButton(station);
    if (button) button->GetGameObject().SetActive(true);
}

// Hiding the button does not reset openBtnStation, so aiming away and back at the same kind of
// station keeps the listener. That works between two furnaces as well, because the action reads
// the target at the moment of the tap and not when it is bound.
void MainOpener::BindOpenButton(Station station) {
    engine::Button* button = openBtn.Get();
    // Rebound only when the station changes; its action stays the same otherwise.
    if (!button || station == openBtnStation) return;
    openBtnStation = station;
    // Without this the earlier station's action would stay on the button and one tap would run
    // both.
    button->onClick.RemoveAllListeners();
    void (MainOpener::*action)() = nullptr;
    switch (station) {
        case Station::RepairBench:
            action = &MainOpener::OpenRepairMenu;
            break;
        case Station::Furnace:
            action = &MainOpener::OpenFurnaceMenu;
            break;
        case Station::Loot:
            action = &MainOpener::OpenLootMenu;
            break;
        case Station::Recycler:
            action = &MainOpener::OpenRecyclerMenu;
            break;
        case Station::ResearchTable:
            action = &MainOpener::OpenRTMenu;
            break;
        // Update hides the button and returns before it could pass None, so this case only
        // completes the switch.
        case Station::None:
            return;
    }
    button->onClick.AddListener([ref = engine::Ref<MainOpener>(this), action] {
        if (ref) (ref.Get()->*action)();
    });
}

// Uses the same _reachDistance that limits the aim in Update, so changing the authored value moves
// both limits together.
bool MainOpener::InReach(const engine::GameObject& object) const {
    return ContainerLookup::InReach(GetGameObject(), object, _reachDistance);
}

// Takes the reference itself so it can clear it. The viewer must be removed first, because the
// station is reached only through that reference; if the station is already gone, only the
// clearing is left to do.
void MainOpener::Leave(engine::Ref<engine::GameObject>& target) {
    if (engine::GameObject* station = target.Get())
        if (auto* viewers = station->GetComponent<StationViewers>()) viewers->RemoveViewer(*this);
    target = {};
}

// Windows -----------------------------------------------------------------------------------

void MainOpener::OpenWindow(engine::GameObject* panel, bool InventoryManager::*flag) {
    // `flag` selects the InventoryManager member that belongs to the station, such as inFurnace. A
    // missing panel or inventory is skipped on its own, and isInInv rises in either case.
    if (panel) panel->SetActive(true);
    isInInv = true;
    if (InventoryManager* inventory = inventoryManager.Get()) {
        // Raised before OpenInventory, so the inventory already knows which station it opens
        // beside.
        inventory->*flag = true;
        inventory->OpenInventory();
    }
}

// Undoes OpenWindow in the opposite order: the inventory closes while the station flag is still
// up, and only then does the flag fall. Code run by CloseInventory can therefore still tell which
// station is being left.
void MainOpener::CloseWindow(engine::GameObject* panel, bool InventoryManager::*flag) {
    if (InventoryManager* inventory = inventoryManager.Get()) {
        inventory->CloseInventory();
        inventory->*flag = false;
    }
    if (panel) panel->SetActive(false);
    isInInv = false;
}

// Only asks; the window is opened by EndFillingFurnaceInfo. The furnace request carries the aim
// ray of the last Update besides the id, unlike the three requests below.
void MainOpener::OpenFurnaceMenu() {
    const engine::GameObject* furnace = targetFurnace.Get();
    // An id of 0 means there is no object to name, so a lost target or one without an id sends
    // nothing.
    if (const std::uint32_t id = furnace ? WorldObjectId(*furnace) : 0)
        SendCommand(&MainOpener::CmdCallOpenFurnace, startPoint, direction, id);
}

void MainOpener::OpenLootMenu() {
    const engine::GameObject* bag = targetLootObject.Get();
    if (const std::uint32_t id = bag ? WorldObjectId(*bag) : 0)
        SendCommand(&MainOpener::CmdCallOpenLoot, id);
}

void MainOpener::OpenRecyclerMenu() {
    const engine::GameObject* recycler = targetRecyclerObject.Get();
    if (const std::uint32_t id = recycler ? WorldObjectId(*recycler) : 0)
        SendCommand(&MainOpener::CmdCallOpenRecycler, id);
}

void MainOpener::OpenRTMenu() {
    const engine::GameObject* table = targetResearchTableObject.Get();
    if (const std::uint32_t id = table ? WorldObjectId(*table) : 0)
        SendCommand(&MainOpener::CmdCallOpenRTMenu, id);
}

// Leaves without waiting for an answer: the command goes out, then the phone drops its own target
// and closes the window. The command carries no id, so clearing the target here takes nothing away
// from it.
void MainOpener::CloseFurnaceMenu() {
    SendCommand(&MainOpener::CmdOffUsingFurnace);
    targetFurnace = {};
    CloseWindow(FurnacePanel.Get(), &InventoryManager::inFurnace);
}

// targetLootObject is left as it is; Update replaces it when another bag is aimed at.
void MainOpener::CloseLootMenu() {
    SendCommand(&MainOpener::CmdCallCloseLoot);
    CloseWindow(LootPanel.Get(), &InventoryManager::inLooting);
}

void MainOpener::CloseRecyclerMenu() {
    SendCommand(&MainOpener::CmdOffUsingRecycler);
    targetRecyclerObject = {};
    CloseWindow(RecyclerPanel.Get(), &InventoryManager::inRecycler);
}

void MainOpener::CloseRTMenu() {
    SendCommand(&MainOpener::CmdOffUsingRT);
    targetResearchTableObject = {};
    CloseWindow(ResearchTablePanel.Get(), &InventoryManager::inRT);
}

// The cells redraw before the window is shown, so it does not appear with old contents. There is
// no isInInv test as in the three methods below, so each call goes through OpenWindow.
void MainOpener::EndFillingFurnaceInfo() {
    for (const auto& cell : itemsInFurnace)
        if (cell) cell->AutoShowSlotInfo();
    OpenWindow(FurnacePanel.Get(), &InventoryManager::inFurnace);
}

void MainOpener::EndFillingLootInfo() {
    // A rebuild while a station window is open never opens a second one.
    if (!isInInv) OpenWindow(LootPanel.Get(), &InventoryManager::inLooting);
}

void MainOpener::EndFillingRecyclerInfo() {
    // isInInv stands for a window of any station, so an open furnace window also keeps this one
    // shut.
    if (!isInInv) OpenWindow(RecyclerPanel.Get(), &InventoryManager::inRecycler);
}

void MainOpener::EndFillingRTInfo() {
    if (!isInInv) OpenWindow(ResearchTablePanel.Get(), &InventoryManager::inRT);
}

// Leave commands -----------------------------------------------------------------------------

void MainOpener::CmdOffUsingRecycler() {
    // The command names no station. What is left is the recycler held in this object's own
    // targetRecyclerObject, and with none held the call changes nothing.
    Leave(targetRecyclerObject);
}

void MainOpener::CmdOffUsingRT() {
    Leave(targetResearchTableObject);
}

// The inventory screen's taps ----------------------------------------------------------------

void MainOpener::PutIntoStorage(int position) {
    // The storage opener is a component of the same object and does the rest of the work; without
    // one the tap is dropped. PutIntoCabinet follows the same pattern with the cabinet opener.
    if (auto* storage = GetGameObject().GetComponent<StorageOpener>())
        storage->IntermediaryAddItemInCabinet(position);
}

void MainOpener::PutIntoCabinet(int position) {
    if (auto* cabinet = GetGameObject().GetComponent<CabinetOpener>())
        cabinet->IntermediaryAddItemInCabinet(position);
}

void MainOpener::Repair(int position) {
    const InventoryManager* inventory = inventoryManager.Get();
    // A position for which the inventory has no slot, or a player without an inventory, ends here
    // without a repair.
    if (InventorySlot* slot = inventory ? inventory->SlotAt(position) : nullptr)
        ActiveRepairSystem(*slot, position);
}

void MainOpener::PutIntoRecycler(int slotIndex) {
    // Only the slot number is sent, with no item or amount, so the receiving command has to look
    // up what lies there. PutIntoResearchTable does the same.
    SendCommand(&MainOpener::CmdCallPutResourceInRecycler, slotIndex);
}

void MainOpener::PutIntoResearchTable(int slotIndex) {
    SendCommand(&MainOpener::CmdCallPutItemInRT, slotIndex);
}

void MainOpener::PutResourceIntoFurnace(int position, int furnaceSlot) {
    // Both arguments are plain integers, so their order matters: the inventory position comes
    // first and the furnace cell second, and a swap would still compile.
    SendCommand(&MainOpener::CmdCallPutResource, position, furnaceSlot);
}

}  // namespace game
