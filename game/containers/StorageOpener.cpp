/*
 * Runs the storage box window from both ends. On the phone, Update finds a box, OpenStorage asks
 * for it, and the window opens only when the full list comes back. Taps on cells then send a box
 * id and a slot index, and the server checks them against the box it recorded at the open before
 * it moves anything. Each changed slot goes through SendNewSlotInfoToClients to every opener with
 * that box open, and their phones redraw that one cell. Both sides use targetCabinet, each with
 * its own meaning.
 */
#include "game/containers/StorageOpener.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/AimRay.hpp"
#include "game/containers/ContainerLookup.hpp"
#include "game/containers/ContainerWindow.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/OpenerRegistry.hpp"
#include "game/containers/PutIntoContainer.hpp"
#include "game/containers/StorageSlot.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/containers/WorldObjectId.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

namespace {

// Cell backgrounds: a cell a small box lacks, and an ordinary cell.
constexpr engine::Color ShadedCell{1, 1, 1, 0xDE / 255.f};
// Channel bytes are divided by 255 to give values from 0 to 1: 0xB9 is 185, so the fourth
// component is about 0.73.
constexpr engine::Color PlainCell{0x1B / 255.f, 0x1B / 255.f, 0x1D / 255.f, 0xB9 / 255.f};

}  // namespace

StorageOpener::StorageOpener() {
    // Each open answers the whole box: a few a second. Puts and takes are taps.
    RegisterCommand("CmdGetInStorageInfo", &StorageOpener::CmdGetInStorageInfo,
                    engine::CallBudget::Calls(3, 6));
    RegisterTargetRpc("TargetSendFullInCabinetInfo", &StorageOpener::TargetSendFullInCabinetInfo);
    RegisterCommand("CmdAddItemInCabinet", &StorageOpener::CmdAddItemInCabinet,
                    engine::CallBudget::Calls(10, 20));
    RegisterCommand("CmdRequestToTakeLootFromCabinet",
                    &StorageOpener::CmdRequestToTakeLootFromCabinet,
                    engine::CallBudget::Calls(10, 20));
    RegisterTargetRpc("TargetSendInCabinetInfo", &StorageOpener::TargetSendInCabinetInfo);
    RegisterCommand("CmdCallCloseStorage", &StorageOpener::CmdCallCloseStorage,
                    engine::CallBudget::Calls(3, 6));
}

// Only stores paths and keys. Awake and MakeCells resolve them, so the fields have to be read
// before Awake runs.
void StorageOpener::Configure(const engine::FieldReader& fields) {
    fields.Read("_reachDistance", _reachDistance);
    fields.Read("openBtn", openBtnPath);
    fields.Read("storageMenu", storageMenuPath);
    fields.Read("cells", cellsPath);
    fields.Read("cellTemplate", cellTemplate);
    fields.Read("titlePanel", titlePanelPath);
    fields.Read("closeBtn", closeBtnPath);
    fields.Read("shadedSprite", shadedSprite);
}

void StorageOpener::Awake() {
    engine::GameObject& self = GetGameObject();
    engine::World& world = GetWorld();
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    // The server needs only the registry entry, through which slot changes reach this opener, so
    // it returns before any window work.
    if (world.ServerActive()) {
        OpenerRegistry<StorageOpener>::Add(world, *this);
        registered = true;
        return;
    }
    if (!openBtn && !openBtnPath.empty()) openBtn = self.FindChild(openBtnPath);
    if (!storageMenu && !storageMenuPath.empty()) storageMenu = self.FindChild(storageMenuPath);
    if (!titlePanel) titlePanel = self.FindChildComponent<engine::Text>(titlePanelPath);
    // The listeners hold a Ref instead of `this`, so a click that comes after the opener is gone
    // does nothing.
    engine::Ref<StorageOpener> ref(this);
    if (auto* open = self.FindChildComponent<engine::Button>(openBtnPath))
        open->onClick.AddListener([ref] {
            if (ref) ref->OpenStorage();
        });
    if (auto* close = self.FindChildComponent<engine::Button>(closeBtnPath))
        close->onClick.AddListener([ref] {
            if (ref) ref->CloseStorage();
        });
    MakeCells();
}

// Builds the cells once; a filled list makes a second call return. Cell i stands for box slot i,
// so the loop stops at the first cell that can't be made instead of skipping it, which would shift
// all later positions.
void StorageOpener::MakeCells() {
    engine::GameObject* parent = GetGameObject().FindChild(cellsPath);
    if (!itemsInCabinet.empty() || !parent || cellTemplate.empty()) return;
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (int i = 0; i < WindowCells; ++i) {
        engine::GameObject* cell = assets.Instantiate(cellTemplate, parent);
        auto* slot = cell ? cell->GetComponent<StorageSlot>() : nullptr;
        if (!slot) return;
        slot->storageOpener = this;
        itemsInCabinet.emplace_back(slot);
        ContainerWindow::PlaceCell(*cell, i, ContainerWindow::CellColumns,
                                   ContainerWindow::CellPitch);
    }
}

void StorageOpener::OnDestroy() {
    // The flag is set only in the server branch of Awake, so a phone never touches the registry
    // here.
    if (registered) OpenerRegistry<StorageOpener>::Remove(GetWorld(), *this);
}

void StorageOpener::Update() {
    engine::GameObject* aimed =
        AimedContainer(GetGameObject(), _mainCamera.Get(), _reachDistance, "Storage");
    // The last box is kept when the aim slips off it, so that TargetId still names it for puts and
    // takes from the open window.
    if (aimed) targetCabinet = aimed;
    if (engine::GameObject* button = openBtn.Get()) button->SetActive(aimed && !isInInv);
}

// Closing through CloseStorage also tells the server, which would otherwise go on treating the box
// as open for this player.
void StorageOpener::OnDisable() {
    if (GetWorld().GetRole() == engine::World::Role::Client && isInInv) CloseStorage();
}

// 0 stands for no box, and the callers rely on that to send or accept nothing.
std::uint32_t StorageOpener::TargetId() const {
    const engine::GameObject* box = targetCabinet.Get();
    return box ? WorldObjectId(*box) : 0;
}

// Distance is measured again on each request, so a player who opened a box and walked away can no
// longer put or take.
InStorageScript* StorageOpener::BoxInReach(std::uint32_t targetId) const {
    engine::World& world = GetWorld();
    auto* box = ContainerLookup::Find<InStorageScript>(world, targetId);
    if (!box || box->BeingDestroyed() ||
        !ContainerLookup::InReach(GetGameObject(), box->GetGameObject(), _reachDistance))
        return nullptr;
    return box;
}

// Being near a box is not enough for a put or a take: it must also be the one recorded by
// CmdGetInStorageInfo.
InStorageScript* StorageOpener::OpenBox(std::uint32_t targetId) const {
    InStorageScript* box = BoxInReach(targetId);
    return box && targetCabinet.Get() == &box->GetGameObject() ? box : nullptr;
}

void StorageOpener::CmdGetInStorageInfo(std::uint32_t targetId) {
    InStorageScript* box = BoxInReach(targetId);
    if (!box) return;
    // Recorded before the reply is sent. From here on this player receives the box's slot changes,
    // and any box opened earlier is replaced.
    targetCabinet = &box->GetGameObject();
    if (OwnerConnection() != engine::kNoConnection)
        SendTarget(&StorageOpener::TargetSendFullInCabinetInfo, targetId,
                   SlotDataList(box->cabinetStorageList));
}

void StorageOpener::CmdAddItemInCabinet(std::uint32_t targetId, std::int32_t targetSlot) {
    InStorageScript* box = OpenBox(targetId);
    InventoryManager* inventory = inventoryManager.Get();
    if (!box || !inventory) return;
    // The slot handed to the callback goes to everyone with the box open, this player included,
    // whose own window is redrawn the same way.
    PutIntoContainer(
        *inventory, targetSlot, box->cabinetStorageList, [this, targetId](const SlotData& slot) {
            SendNewSlotInfoToClients(targetId, slot.slotIndex, slot.itemId, slot.amount);
        });
}

void StorageOpener::CmdRequestToTakeLootFromCabinet(std::uint32_t targetCab,
                                                    std::int32_t targetSlot) {
    InStorageScript* box = OpenBox(targetCab);
    InventoryManager* inventory = inventoryManager.Get();
    // The index comes from the phone, so both ends of its range are checked before it is used: a
    // box of 12 slots accepts 0 to 11.
    if (!box || !inventory || targetSlot < 0 ||
        targetSlot >= static_cast<std::int32_t>(box->cabinetStorageList.size()))
        return;
    SlotData& slot = box->cabinetStorageList[targetSlot];
    // The slot is captured by reference because the callback runs after it has been settled, and
    // the message must carry the new amount.
    TakeSlotIntoInventory(*inventory, slot, [this, targetCab, &slot] {
        SendNewSlotInfoToClients(targetCab, slot.slotIndex, slot.itemId, slot.amount);
    });
}

void StorageOpener::CmdCallCloseStorage() {
    SRCloseStorage();
}

void StorageOpener::SRCloseStorage() {
    if (!engine::RoleGuard::Server(GetWorld(), "void StorageOpener::SRCloseStorage()")) return;
    // With no box recorded, OpenBox refuses puts and takes and Test1 sends nothing until the next
    // open.
    targetCabinet = {};
}

void StorageOpener::SendNewSlotInfoToClients(std::uint32_t targetCab, int slotIndex, int itemId,
                                             int amount) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(
            world, "void StorageOpener::SendNewSlotInfoToClients(uint,int,int,int)"))
        return;
    // Goes over all registered openers; Test1 picks out those that have this box open.
    for (StorageOpener* opener : OpenerRegistry<StorageOpener>::All(world))
        opener->Test1(targetCab, slotIndex, itemId, amount);
}

void StorageOpener::Test1(std::uint32_t targetCab, int slotIndex, int itemId, int amount) {
    // An opener without a box also has TargetId 0, so an id of 0 is refused first or it would
    // match every such opener.
    if (targetCab == 0 || TargetId() != targetCab || OwnerConnection() == engine::kNoConnection)
        return;
    SendTarget(&StorageOpener::TargetSendInCabinetInfo, targetCab, slotIndex, itemId, amount);
}

void StorageOpener::TargetSendFullInCabinetInfo(std::uint32_t targetId,
                                                const SlotDataList& cabinetStorageList) {
    // A reply for a box that is no longer the phone's target is dropped. Passing this check also
    // means targetCabinet is set, which the title lookup below depends on.
    if (targetId == 0 || targetId != TargetId()) return;
    // Stops at the shorter of the list and the window. A slot missing from the list is drawn
    // empty, as item -1 with amount 0.
    for (std::size_t i = 0; i < cabinetStorageList.Size() && i < itemsInCabinet.size(); ++i) {
        const SlotData* slot = cabinetStorageList.At(i);
        if (StorageSlot* cell = itemsInCabinet[i].Get())
            cell->Draw(slot ? slot->itemId : -1, slot ? slot->amount : 0);
    }
    ShadeCells(cabinetStorageList.Size());
    const auto* record = targetCabinet->GetComponent<ObjectInfo>();
    if (engine::Text* title = titlePanel.Get()) title->text = record ? record->objectName : "";
    // Comes last, so the window opens with its cells and title already filled.
    EndFillingCabinetInfo();
}

void StorageOpener::ShadeCells(std::size_t boxSlots) {
    // Only a size of exactly 12 counts as small. Cells 12 to 23 are then emptied, shaded and
    // closed to touches; any other size gives them back their plain look, since the same cells
    // serve every box.
    const bool small = boxSlots == SmallBoxSlots;
    for (std::size_t i = SmallBoxSlots; i < itemsInCabinet.size(); ++i) {
        StorageSlot* cell = itemsInCabinet[i].Get();
        if (!cell) continue;
        if (small) cell->Draw(-1, 0);
        if (auto* background = cell->GetGameObject().GetComponent<engine::Image>()) {
            background->sprite = small ? shadedSprite : "";
            background->raycastTarget = !small;
            background->color = small ? ShadedCell : PlainCell;
        }
    }
}

void StorageOpener::TargetSendInCabinetInfo(std::uint32_t targetId, std::int32_t slotIndex,
                                            std::int32_t itemId, std::int32_t amount) {
    // The index is checked against the cells that were really made, which can be fewer than
    // WindowCells.
    if (targetId == 0 || targetId != TargetId() || slotIndex < 0 ||
        slotIndex >= static_cast<std::int32_t>(itemsInCabinet.size()))
        return;
    if (StorageSlot* cell = itemsInCabinet[slotIndex].Get()) cell->Draw(itemId, amount);
}

void StorageOpener::OpenStorage() {
    GetWorld().GetLog().Info("CLICK TRUE");
    // Only sends the request; isInInv stays false until the box's list arrives.
    if (const std::uint32_t id = TargetId()) SendCommand(&StorageOpener::CmdGetInStorageInfo, id);
}

void StorageOpener::CloseStorage() {
    // The window closes without waiting for the server's answer.
    SendCommand(&StorageOpener::CmdCallCloseStorage);
    ContainerWindow::Close(inventoryManager.Get(), &InventoryManager::inStorageMenu,
                           storageMenu.Get());
    isInInv = false;
}

void StorageOpener::EndFillingCabinetInfo() {
    // Update reads this flag and keeps the open button hidden while the window is up.
    isInInv = true;
    ContainerWindow::Open(inventoryManager.Get(), &InventoryManager::inStorageMenu,
                          storageMenu.Get(), openBtn.Get());
}

// Nothing is drawn ahead of time: the cell changes when the server sends the slot back.
void StorageOpener::IntermediaryAddItemInCabinet(int targetSlot) {
    if (const std::uint32_t id = TargetId())
        SendCommand(&StorageOpener::CmdAddItemInCabinet, id, targetSlot);
}

void StorageOpener::IntermediaryTakeLootFromCabinet(int targetSlot) {
    if (const std::uint32_t id = TargetId())
        SendCommand(&StorageOpener::CmdRequestToTakeLootFromCabinet, id, targetSlot);
}

}  // namespace game
