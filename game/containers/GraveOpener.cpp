/*
 * Lets a player open a grave and take items from it, with the phone and the server each running
 * part of the class. On the phone, Update aims at a grave, OpenGrave asks for its contents, and
 * the window opens when the last cell's answer arrives. On the server, the commands check reach,
 * read or change the grave's list, and send slots back to the players who have that grave as their
 * target. Both sides use targetGrave: the phone sets it from the aim, the server from the open
 * command.
 */
#include "game/containers/GraveOpener.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/containers/AimRay.hpp"
#include "game/containers/ContainerLookup.hpp"
#include "game/containers/ContainerWindow.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveSlot.hpp"
#include "game/containers/TakeSlotIntoInventory.hpp"
#include "game/containers/WorldObjectId.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

namespace {
// The grave window shows a cell per inventory slot, in rows of this many.
constexpr int GraveColumns = 8;
}  // namespace

GraveOpener::GraveOpener() {
    // Each open answers one message per grave entry: a few a second.
    RegisterCommand("CmdGetInGraveInfo", &GraveOpener::CmdGetInGraveInfo,
                    engine::CallBudget::Calls(2, 4));
    RegisterTargetRpc("TargetSendInGraveInfo", &GraveOpener::TargetSendInGraveInfo);
    RegisterCommand("CmdRequestToTakeLootFromGrave", &GraveOpener::CmdRequestToTakeLootFromGrave,
                    engine::CallBudget::Calls(8, 16));
}

void GraveOpener::Configure(const engine::FieldReader& fields) {
    fields.Read("_reachDistance", _reachDistance);
    fields.Read("openBtn", openBtnPath);
    fields.Read("graveMenu", graveMenuPath);
    fields.Read("cells", cellsPath);
    fields.Read("cellTemplate", cellTemplate);
    fields.Read("closeBtn", closeBtnPath);
}

void GraveOpener::Awake() {
    engine::GameObject& self = GetGameObject();
    // The server needs the inventory too, for taking loot, so this lookup precedes the client-only
    // part below.
    if (!inventoryManager) inventoryManager = self.GetComponent<InventoryManager>();
    if (!openBtn && !openBtnPath.empty()) openBtn = self.FindChild(openBtnPath);
    if (!graveMenu && !graveMenuPath.empty()) graveMenu = self.FindChild(graveMenuPath);
    // Buttons and cells are wired on clients only.
    if (GetWorld().GetRole() != engine::World::Role::Client) return;
    engine::Ref<GraveOpener> ref(this);
    if (auto* open = self.FindChildComponent<engine::Button>(openBtnPath))
        open->onClick.AddListener([ref] {
            if (ref) ref->OpenGrave();
        });
    if (auto* close = self.FindChildComponent<engine::Button>(closeBtnPath))
        close->onClick.AddListener([ref] {
            if (ref) ref->CloseGrave();
        });
    MakeCells();
}

void GraveOpener::Update() {
    using L = engine::Layers;
    constexpr L::Mask mask =
        L::DefaultRaycast &
        ~(L::Bit(L::ItemsPickUpChecker) | L::Bit(L::Terrain) | L::Bit(L::Player) |
          L::Bit(L::BaseConnection) | L::Bit(L::WallConnection) | L::Bit(L::CeilingConnection) |
          L::Bit(L::DoorConnection));
    const auto hit = AimRay(GetWorld(), _mainCamera.Get(), _reachDistance, mask);
    bool show = false;
    if (HitsContainer(hit, "DeadBody")) {
        // A miss leaves targetGrave as it was, so an open window can still name its grave when the
        // aim drifts off it.
        targetGrave = hit->object;
        show = !isInInv;
    }
    const InventoryManager* inventory = inventoryManager.Get();
    const auto* crafts = GetGameObject().GetComponent<CraftManager>();
    // The open button stays hidden while the inventory or the crafting screen is up, even with a
    // grave in sight.
    if ((inventory && inventory->isOpened) || (crafts && crafts->isOpened)) show = false;
    if (engine::GameObject* button = openBtn.Get()) button->SetActive(show);
}

void GraveOpener::OnDisable() {
    // Closes the window with the component, so the inventory's grave flag is not left set.
    if (GetWorld().GetRole() == engine::World::Role::Client && isInInv) CloseGrave();
}

std::uint32_t GraveOpener::TargetGraveId() const {
    const engine::GameObject* grave = targetGrave.Get();
    // 0 stands for no grave; OpenGrave, Test1 and the take request all stop on it.
    return grave ? WorldObjectId(*grave) : 0;
}

// Resolves an id sent by a phone to a grave on the server. Null covers an unknown id, an object
// that is no grave, one being destroyed and one out of reach, so callers need a single test.
GraveLootScript* GraveOpener::GraveInReach(std::uint32_t targetId) const {
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(GetWorld()).Find(targetId);
    if (!identity) return nullptr;
    engine::GameObject& object = identity->GetGameObject();
    auto* grave = object.GetComponent<GraveLootScript>();
    if (!grave || object.IsDestroying()) return nullptr;
    if (!ContainerLookup::InReach(GetGameObject(), object, _reachDistance)) return nullptr;
    return grave;
}

void GraveOpener::CmdGetInGraveInfo(std::uint32_t targetId) {
    GraveLootScript* grave = GraveInReach(targetId);
    if (!grave) return;
    // Records which grave this player opened. The take command and Test1 compare against it, so
    // without this step takes would be refused and slot updates would not be sent.
    targetGrave = &grave->GetGameObject();
    if (OwnerConnection() == engine::kNoConnection) return;
    // One message per entry, in list order; the phone treats the one for its last cell as the end
    // of the answer.
    for (const SlotData& entry : grave->itemsList)
        SendTarget(&GraveOpener::TargetSendInGraveInfo, targetId, entry.slotIndex, entry.itemId,
                   entry.amount);
}

void GraveOpener::CmdRequestToTakeLootFromGrave(std::uint32_t targetCab, std::int32_t targetSlot) {
    // Only from the grave this player opened, while it is within reach.
    GraveLootScript* grave = GraveInReach(targetCab);
    InventoryManager* inventory = inventoryManager.Get();
    // The index comes from the phone, so it is checked against the list's size before it is used
    // below.
    if (!grave || !inventory || targetGrave.Get() != &grave->GetGameObject() || targetSlot < 0 ||
        targetSlot >= static_cast<std::int32_t>(grave->itemsList.size()))
        return;
    SlotData& entry = grave->itemsList[targetSlot];
    engine::World& world = GetWorld();
    // The callback holds the entry by reference, so it sends the slot's contents as they are when
    // it runs, not as they were before the take.
    TakeSlotIntoInventory(*inventory, entry, [&world, &entry, targetCab] {
        SendNewSlotInfoToClients(world, targetCab, entry.slotIndex, entry.itemId, entry.amount);
    });
}

void GraveOpener::SendNewSlotInfoToClients(engine::World& world, std::uint32_t targetCab,
                                           int slotIndex, int itemId, int amount) {
    // Every opener found is offered the change, and Test1 drops it for players whose target is
    // another grave.
    for (GraveOpener* opener : world.FindObjectsOfType<GraveOpener>(true))
        opener->Test1(targetCab, slotIndex, itemId, amount);
}

void GraveOpener::Test1(std::uint32_t targetCab, int slotIndex, int itemId, int amount) {
    // The test for 0 comes first because an opener without a target also yields 0 and would
    // otherwise match.
    if (targetCab == 0 || TargetGraveId() != targetCab ||
        OwnerConnection() == engine::kNoConnection)
        return;
    SendTarget(&GraveOpener::TargetSendInGraveInfo, targetCab, slotIndex, itemId, amount);
}

void GraveOpener::MakeCells() {
    const InventoryManager* inventory = inventoryManager.Get();
    engine::GameObject* parent = GetGameObject().FindChild(cellsPath);
    // Existing cells end the method here, so the window is not filled twice.
    if (!graveSlots.empty() || !inventory || !parent || cellTemplate.empty()) return;
    engine::Assets& assets = engine::Assets::Of(GetWorld());
    for (std::size_t i = 0; i < inventory->slots.size(); ++i) {
        engine::GameObject* made = assets.Instantiate(cellTemplate, parent);
        auto* cell = made ? made->GetComponent<GraveSlot>() : nullptr;
        if (!cell) return;
        cell->graveOpener = this;
        graveSlots.emplace_back(cell);
        // The pitch is 84 * 0.75 = 63, so cell 10 in rows of 8 is column 2, row 1, at (126, -63).
        ContainerWindow::PlaceCell(*made, static_cast<int>(i), GraveColumns,
                                   ContainerWindow::CellPitch * 0.75f);
    }
}

void GraveOpener::TargetSendInGraveInfo(std::uint32_t targetId, std::int32_t _slotIndex,
                                        std::int32_t _itemId, std::int32_t _amount) {
    const auto cells = static_cast<std::int32_t>(graveSlots.size());
    if (_slotIndex < 0 || _slotIndex >= cells) return;
    // Answers for a grave that is no longer the target are not drawn.
    if (targetId == TargetGraveId())
        if (GraveSlot* cell = graveSlots[_slotIndex].Get()) cell->Draw(_itemId, _amount);
    // The window opens only in answer to this phone's own open.
    if (_slotIndex + 1 == cells && targetId == awaitedGrave) {
        // Clearing this keeps a later update of the last slot, such as one sent after a take, from
        // opening the window again. With 30 cells, index 29 is the one that gets here.
        awaitedGrave = 0;
        EndFillingGraveInfo();
    }
}

void GraveOpener::OpenGrave() {
    const std::uint32_t id = TargetGraveId();
    if (id == 0) return;
    // Remembers which answer to wait for; a second open replaces the id, so the earlier grave's
    // answer no longer opens the window.
    awaitedGrave = id;
    SendCommand(&GraveOpener::CmdGetInGraveInfo, id);
}

void GraveOpener::CloseGrave() {
    ContainerWindow::Close(inventoryManager.Get(), &InventoryManager::inGraveMenu, graveMenu.Get());
    isInInv = false;
}

void GraveOpener::EndFillingGraveInfo() {
    // While set, Update keeps the open button hidden and OnDisable knows there is a window to
    // close.
    isInInv = true;
    ContainerWindow::Open(inventoryManager.Get(), &InventoryManager::inGraveMenu, graveMenu.Get(),
                          openBtn.Get());
}

void GraveOpener::IntermediaryTakeLootFromGrave(int targetSlot) {
    const std::uint32_t id = TargetGraveId();
    // Nothing changes on the phone yet: the cell is redrawn when the server sends the slot's new
    // contents.
    if (id != 0) SendCommand(&GraveOpener::CmdRequestToTakeLootFromGrave, id, targetSlot);
}

}  // namespace game
