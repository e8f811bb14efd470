// The cabinet opener on the owner's phone: aiming, the cabinet and authorise windows.
#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/containers/AimRay.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/CabinetSlot.hpp"
#include "game/containers/ContainerWindow.hpp"
#include "game/core/OwnNickName.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

// Stores child paths and template keys as plain strings. BindButtons and MakeCells turn them into
// objects from Awake, so the fields have to be read before then.
void CabinetOpener::Configure(const engine::FieldReader& fields) {
    fields.Read("_reachDistance", _reachDistance);
    fields.Read("openBtn", openBtnPath);
    fields.Read("cabinetMenu", cabinetMenuPath);
    fields.Read("BuildingMaintenanceCostsPanel", costsPanelPath);
    fields.Read("buildingMaintenanceTime", timePath);
    fields.Read("cells", cellsPath);
    fields.Read("cellTemplate", cellTemplate);
    fields.Read("cellCount", cellCount);
    fields.Read("closeBtn", closeBtnPath);
    fields.Read("permissionMenu", permissionMenuPath);
    fields.Read("permissionCloseBtn", permissionClosePath);
    fields.Read("contentParent", contentParentPath);
    fields.Read("AddPermBtn", addPermPath);
    fields.Read("ClearBtn", clearPath);
    fields.Read("memberTemplate", memberTemplate);
    if (cellCount < 0 || cellCount > 256) fields.Fail("cellCount", "must lie in [0, 256]");
}

// Looks up the window's children and connects the buttons. References that are already set are
// kept, so a path fills in only what is missing.
void CabinetOpener::BindButtons() {
    engine::GameObject& self = GetGameObject();
    auto child = [&self](const std::string& path) { return self.FindChild(path); };
    if (!openBtn) openBtn = child(openBtnPath);
    if (!cabinetMenu) cabinetMenu = child(cabinetMenuPath);
    if (!BuildingMaintenanceCostsPanel) BuildingMaintenanceCostsPanel = child(costsPanelPath);
    if (!buildingMaintenanceTime)
        buildingMaintenanceTime = self.FindChildComponent<engine::Text>(timePath);
    if (!permissionMenu) permissionMenu = child(permissionMenuPath);
    if (!contentParent) contentParent = child(contentParentPath);
    if (!AddPermBtn) AddPermBtn = child(addPermPath);
    if (!ClearBtn) ClearBtn = child(clearPath);
    // Listeners hold this reference instead of a bare pointer, so a click that arrives after the
    // opener is gone does nothing.
    engine::Ref<CabinetOpener> ref(this);
    auto bind = [&self, ref](const std::string& path, void (CabinetOpener::*action)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([ref, action] {
                if (ref) (ref.Get()->*action)();
            });
    };
    bind(openBtnPath, &CabinetOpener::OpenCabinet);
    bind(closeBtnPath, &CabinetOpener::CloseCabinet);
    bind(clearPath, &CabinetOpener::ClearAllAuthorized);
    if (auto* button = self.FindChildComponent<engine::Button>(addPermPath))
        button->onClick.AddListener([ref] {
            if (ref) ref->SendCommand(&CabinetOpener::CmdOpenPermissionsSettings);
        });
    if (auto* button = self.FindChildComponent<engine::Button>(permissionClosePath))
        button->onClick.AddListener([ref] {
            // Hides the authorise window on the phone alone; the server keeps no state for it, so
            // nothing is sent.
            if (engine::GameObject* menu = ref ? ref->permissionMenu.Get() : nullptr)
                menu->SetActive(false);
        });
}

// Builds the cells once, in slot order: the cell at index 5 shows storage slot 5. DrawCells and
// TargetSendInCabinetInfo index the same way, so the order must not change.
void CabinetOpener::MakeCells() {
    engine::GameObject* parent = GetGameObject().FindChild(cellsPath);
    if (!itemsInCabinet.empty() || !parent || cellTemplate.empty()) return;
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (int i = 0; i < cellCount; ++i) {
        engine::GameObject* cell = assets.Instantiate(cellTemplate, parent);
        auto* slot = cell ? cell->GetComponent<CabinetSlot>() : nullptr;
        // Stopping at the first failure keeps the indexes aligned; skipping a cell would shift the
        // later ones onto the wrong slots.
        if (!slot) return;
        slot->cabinetOpener = this;
        itemsInCabinet.emplace_back(slot);
        ContainerWindow::PlaceCell(*cell, i, ContainerWindow::CellColumns,
                                   ContainerWindow::CellPitch);
    }
}

void CabinetOpener::Update() {
    engine::GameObject* aimed =
        AimedContainer(GetGameObject(), _mainCamera.Get(), _reachDistance, "Cabinet");
    // The last cabinet aimed at is kept when the aim moves off it. AimedContainer returns null
    // while the inventory is open, so the target then stays put and server replies can still be
    // matched to it.
    if (aimed) targetCabinet = aimed;
    // The button follows the current aim, not the remembered target, and stays hidden while the
    // cabinet window is open.
    if (engine::GameObject* button = openBtn.Get()) button->SetActive(aimed && !isInInv);
}

void CabinetOpener::OnDisable() {
    // Without this the server would go on treating the cabinet as open for a player whose opener
    // is switched off.
    if (GetWorld().GetRole() == engine::World::Role::Client && isInInv) CloseCabinet();
}

// This merely asks. The window appears when TargetSendFullInCabinetInfo arrives, so a cabinet the
// server finds out of reach never opens.
void CabinetOpener::OpenCabinet() {
    if (const std::uint32_t id = TargetId()) SendCommand(&CabinetOpener::CmdGetInCabinetInfo, id);
}

// Closes at once without waiting for an answer. The command needs no id because the server
// remembers which cabinet is open, and the authorise window is hidden along with the cabinet's.
void CabinetOpener::CloseCabinet() {
    SendCommand(&CabinetOpener::CmdCallCloseCabinet);
    ContainerWindow::Close(inventoryManager.Get(), &InventoryManager::inCabinetMenu,
                           cabinetMenu.Get());
    if (engine::GameObject* menu = permissionMenu.Get()) menu->SetActive(false);
    isInInv = false;
}

void CabinetOpener::ClearAllAuthorized() {
    if (const std::uint32_t id = TargetId()) SendCommand(&CabinetOpener::CmdClearAllAuthorized, id);
}

// The cell is not changed here; it is redrawn when the server reports the slot, so a refused put
// leaves the window as it was.
void CabinetOpener::IntermediaryAddItemInCabinet(int targetSlot) {
    if (const std::uint32_t id = TargetId())
        SendCommand(&CabinetOpener::CmdAddItemInCabinet, id, targetSlot);
}

void CabinetOpener::IntermediaryTakeLootFromCabinet(int targetSlot) {
    if (const std::uint32_t id = TargetId())
        SendCommand(&CabinetOpener::CmdRequestToTakeLootFromCabinet, id, targetSlot);
}

void CabinetOpener::TargetSendMaintenanceTime(std::int32_t _woodMaintenanceCost,
                                              std::int32_t _stoneMaintenanceCost,
                                              std::int32_t _metalMaintenanceCost,
                                              std::int32_t _woodCounted, std::int32_t _stoneCounted,
                                              std::int32_t _metalCounted) {
    // The message carries no id, so the numbers go to the area of the cabinet currently held as
    // the target.
    engine::GameObject* cabinet = targetCabinet.Get();
    auto* area = cabinet ? cabinet->GetComponent<BuildingAreaScript>() : nullptr;
    if (!area) return;
    // The area does the counting and display, so it is lent this window's panel and text. All six
    // numbers have to be in place before CountMaintenanceTime runs.
    area->BuildingMaintenanceCostsPanel = BuildingMaintenanceCostsPanel;
    area->buildingMaintenanceTime = buildingMaintenanceTime;
    area->woodMaintenanceCost = _woodMaintenanceCost;
    area->stoneMaintenanceCost = _stoneMaintenanceCost;
    area->metalMaintenanceCost = _metalMaintenanceCost;
    area->woodCounted = _woodCounted;
    area->stoneCounted = _stoneCounted;
    area->metalCounted = _metalCounted;
    area->CountMaintenanceTime();
}

void CabinetOpener::DrawCells(const SlotDataList& list) {
    // Stops at the shorter of the two: with 30 slots and 24 cells, slots 0 to 23 are drawn. A null
    // slot is drawn as item -1 with amount 0.
    for (std::size_t i = 0; i < list.Size() && i < itemsInCabinet.size(); ++i) {
        const SlotData* slot = list.At(i);
        if (CabinetSlot* cell = itemsInCabinet[i].Get())
            cell->Draw(slot ? slot->itemId : -1, slot ? slot->amount : 0);
    }
}

void CabinetOpener::TargetSendFullInCabinetInfo(std::uint32_t targetId,
                                                const SlotDataList& _cabinetStorageList, bool own) {
    // The contents are drawn only if the reply names the cabinet still targeted.
    if (targetId != 0 && targetId == TargetId()) DrawCells(_cabinetStorageList);
    if (engine::GameObject* button = AddPermBtn.Get()) button->SetActive(own);
    if (engine::GameObject* button = ClearBtn.Get()) button->SetActive(own);
    // This flag makes Update keep the open button hidden, and it is what OnDisable checks before
    // closing.
    isInInv = true;
    ContainerWindow::Open(inventoryManager.Get(), &InventoryManager::inCabinetMenu,
                          cabinetMenu.Get(), openBtn.Get());
}

void CabinetOpener::TargetSendInCabinetInfo(std::uint32_t targetId, std::int32_t _slotIndex,
                                            std::int32_t _itemId, std::int32_t _amount) {
    // Drops a change for a cabinet other than the targeted one, and a slot without a cell: with 24
    // cells, index 24 is ignored.
    if (targetId == 0 || targetId != TargetId() || _slotIndex < 0 ||
        _slotIndex >= static_cast<std::int32_t>(itemsInCabinet.size()))
        return;
    if (CabinetSlot* cell = itemsInCabinet[_slotIndex].Get()) cell->Draw(_itemId, _amount);
}

void CabinetOpener::TargetOpenPermissionsSettings(const MemberInfoList& teamInfo) {
    engine::World& world = GetWorld();
    engine::GameObject* parent = contentParent.Get();
    // Entries from an earlier opening go first, or the list would grow each time the window is
    // shown.
    if (parent)
        for (engine::GameObject* entry : parent->GetTransform().Children()) world.Destroy(entry);
    // Read once and copied into the buttons, so a later press names the cabinet the list was built
    // for even if the target has changed since.
    const std::uint32_t cabinet = TargetId();
    const OwnNickName* own = OwnNickName::Of(world);
    const std::string myNickName = own ? own->MyNickName() : "";
    if (cabinet && parent && teamInfo)
        for (const auto& member : *teamInfo) {
            if (!member || member->NickName.value_or("") == myNickName) continue;
            engine::GameObject* button =
                engine::Assets::Of(world).Instantiate(memberTemplate, parent);
            // The same template serves all members, so a failure ends the loop instead of being
            // repeated for the rest.
            if (!button) break;
            if (button->ChildCount() > 0)
                if (auto* label = button->Child(0)->GetComponent<engine::Text>())
                    label->text = member->NickName.value_or("");
            auto* press = button->GetComponent<engine::Button>();
            if (!press) continue;
            // Clears whatever the template's button already had attached, so one press sends one
            // request.
            press->onClick.RemoveAllListeners();
            press->onClick.AddListener([ref = engine::Ref<CabinetOpener>(this), cabinet,
                                        account = member->AccountId.value_or("")] {
                // A member without an account id sends an empty string, which CmdAddAuthorized
                // refuses.
                if (ref) ref->SendCommand(&CabinetOpener::CmdAddAuthorized, cabinet, account);
            });
        }
    // The window is shown even when no entry was made, so a player alone in a team sees an empty
    // list.
    if (engine::GameObject* menu = permissionMenu.Get()) menu->SetActive(true);
}

}  // namespace game
