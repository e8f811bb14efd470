// The furnace part of the station opener.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/FurnaceSlot.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/items/ItemIds.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

namespace {
// How far behind and above the character's feet the phone's camera may start the aiming ray:
// the camera's distance behind the eye, the eye's height and the latency tolerance.
constexpr float CameraDistance = 5, EyeHeight = 1.78f;
}  // namespace

// Accepts a ray only if its direction has length 1 to within 0.001 and its start lies near the
// eye. The eye is worked out from this character's own transform, EyeHeight above its position,
// and not from anything the caller sends.
bool MainOpener::RayStartFits(const engine::Vec3& start, const engine::Vec3& rayDirection) const {
    // This test has to come first: a NaN compares false with everything, so a NaN length would
    // pass the check below it.
    if (!engine::IsFinite(start) || !engine::IsFinite(rayDirection)) return false;
    if (std::abs(glm::length(rayDirection) - 1) > 1e-3f) return false;
    const engine::Vec3 eye = GetTransform().Position() + engine::Vec3(0, EyeHeight, 0);
    return glm::distance(start, eye) <= CameraDistance + ContainerLookup::ReachTolerance;
}

// Put, take and on/off all start here, so the lock and the reach are tested again on each command
// and not just at opening. A null return makes those commands do nothing; the lock itself stays as
// it was.
InFurnaceScript* MainOpener::HeldFurnace() {
    engine::GameObject* object = targetFurnace.Get();
    auto* furnace = object ? object->GetComponent<InFurnaceScript>() : nullptr;
    if (!furnace || furnace->BeingDestroyed() || !furnace->LockedBy(*this) || !InReach(*object))
        return nullptr;
    return furnace;
}

// Unlocks only when this player is the holder, so an outdated reference cannot free a furnace that
// someone else has since locked. Reach is not tested, which lets a player who has walked away
// still let go. The reference is cleared in either case, so a second call does nothing.
void MainOpener::ReleaseFurnace() {
    engine::GameObject* object = targetFurnace.Get();
    if (auto* furnace = object ? object->GetComponent<InFurnaceScript>() : nullptr)
        if (furnace->LockedBy(*this)) furnace->Unlock();
    targetFurnace = {};
}

void MainOpener::CmdCallOpenFurnace(engine::Vec3 _startPoint, engine::Vec3 _direction,
                                    std::uint32_t targetId) {
    if (!RayStartFits(_startPoint, _direction)) return;
    using L = engine::Layers;
    // The layers taken out here do not stop the ray, so terrain, players and building connection
    // points between the camera and the furnace are passed through.
    constexpr L::Mask mask =
        L::DefaultRaycast &
        ~(L::Bit(L::BlockPlan) | L::Bit(L::ItemsPickUpChecker) | L::Bit(L::Terrain) |
          L::Bit(L::Player) | L::Bit(L::PlayerManager) | L::Bit(L::BaseConnection) |
          L::Bit(L::WallConnection) | L::Bit(L::CeilingConnection) | L::Bit(L::DoorConnection) |
          L::Bit(L::StairsConnection));
    engine::World& world = GetWorld();
    // The distance is measured from the ray's start, not from the character, with the same
    // tolerance added as in the start test.
    const auto hit = engine::PhysicsWorld::Of(world).Raycast(
        _startPoint, _direction, _reachDistance + ContainerLookup::ReachTolerance, mask);
    if (!hit || !hit->object) return;
    engine::GameObject& object = *hit->object;
    // Only the object the ray hits decides: if something else on an unmasked layer stands in front
    // of the furnace, the opening ends here.
    if (object.Layer() != L::PlacementObject) {
        world.GetLog().Info(object.Name());
        return;
    }
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    auto* furnace = object.GetComponent<InFurnaceScript>();
    // The furnace found by the ray must also be the one the phone named, so a targetId alone opens
    // nothing.
    if (!object.CompareTag("Furnace") || !identity || identity->NetId() != targetId || !furnace ||
        furnace->BeingDestroyed()) {
        world.GetLog().Info("Error, is no furnace on ray direction");
        return;
    }
    // The holder itself passes, so opening the same furnace again simply sends its cells once
    // more.
    if (furnace->someoneIsUsingFurnace && !furnace->LockedBy(*this)) {
        world.GetLog().Info("Someone is using");
        return;
    }
    // One lock at a time: opening another furnace lets go of the first.
    if (targetFurnace.Get() != &object) ReleaseFurnace();
    furnace->Lock(*this);
    targetFurnace = &object;
    if (!Connected()) return;
    // One message goes out per cell. The phone opens its window on the message whose slotIndex is
    // CellCount - 1, so that cell has to come last in the list for the others to be filled by
    // then.
    for (const FurnaceSlotData& cell : furnace->furnaceSlotsList)
        SendTarget(&MainOpener::TargetOpenFurnaceCallback, cell.slotIndex, cell.itemId, cell.amount,
                   furnace->isOn);
}

void MainOpener::CmdOffUsingFurnace() {
    ReleaseFurnace();
}

// Moves as much of one inventory stack as fits into a furnace cell. Both indices come from the
// phone; the furnace index is checked against CellCount because it goes straight into
// furnaceSlotsList.
void MainOpener::CmdCallPutResource(std::int32_t inventorySlotIndex,
                                    std::int32_t furnaceSlotIndex) {
    InFurnaceScript* furnace = HeldFurnace();
    InventoryManager* inventory = inventoryManager.Get();
    if (!furnace || !inventory || furnaceSlotIndex < 0 ||
        furnaceSlotIndex >= InFurnaceScript::CellCount)
        return;
    InventorySlot* slot = inventory->SlotAt(inventorySlotIndex);
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    if (!item || slot->amount <= 0) return;
    FurnaceSlotData& cell = furnace->furnaceSlotsList[furnaceSlotIndex];
    // Ore goes only into the two ore cells, and only onto an empty cell or the same ore, so metal
    // and sulfur never mix in one cell. Fuel goes only into the fuel cell.
    const bool ore = item->id == ItemIds::MetalOre || item->id == ItemIds::SulfurOre;
    const bool oreCell = furnaceSlotIndex == InFurnaceScript::FirstOreCell ||
                         furnaceSlotIndex == InFurnaceScript::SecondOreCell;
    const bool fits =
        item->itemType == ItemType::Resource &&
        ((oreCell && ore && (cell.IsEmpty() || cell.itemId == item->id)) ||
         (furnaceSlotIndex == InFurnaceScript::FuelCell && item->id == ItemIds::FurnaceFuel));
    if (fits) {
        // A cell 5 short of CellLimit that is given a stack of 8 has a sum of CellLimit + 3: the
        // cell ends up full and the inventory slot keeps 3. An empty cell counts as 0 whatever its
        // amount field says.
        const int sum = slot->amount + (cell.IsEmpty() ? 0 : cell.amount);
        cell.itemId = item->id;
        if (sum <= InFurnaceScript::CellLimit) {
            cell.amount = sum;
            inventory->Nullify(*slot);
        } else {
            cell.amount = InFurnaceScript::CellLimit;
            slot->amount = sum - InFurnaceScript::CellLimit;
        }
    }
    // Also a refused put redraws the cell and the inventory.
    SendFurnaceCell(cell);
    inventory->InventoryOneUpdate();
}

// Moves a cell's content into the inventory as far as there is room. An unknown item, an empty
// cell or a full inventory ends the command without an answer to the phone.
void MainOpener::CmdTryToTakeResource(std::int32_t furnaceSlotIndex) {
    InFurnaceScript* furnace = HeldFurnace();
    InventoryManager* inventory = inventoryManager.Get();
    if (!furnace || !inventory || furnaceSlotIndex < 0 ||
        furnaceSlotIndex >= InFurnaceScript::CellCount)
        return;
    FurnaceSlotData& cell = furnace->furnaceSlotsList[furnaceSlotIndex];
    const Inventory_Script* item = FindItemDefinition(GetWorld(), cell.itemId);
    if (!item || cell.amount <= 0) return;
    const int room = inventory->RoomFor(*item);
    const int wanted = std::min(cell.amount, room);
    if (wanted <= 0) return;
    // The cell gives up only what the inventory really took.
    const int placed = wanted - inventory->AddItem(item, wanted, -1, "", -1);
    // AddItem's result is counted as the part that was not placed. With 30 in the cell and room
    // for 20, 20 are wanted; if 5 come back, 15 were placed and the cell keeps 15.
    cell.amount -= placed;
    if (cell.amount <= 0) cell.Reset();
    SendFurnaceCell(cell);
}

void MainOpener::CmdTryToOnOffFurnace() {
    InFurnaceScript* furnace = HeldFurnace();
    if (!furnace) return;
    // The choice follows the furnace's state on the server, not what the phone's button shows at
    // the time of the tap.
    if (furnace->isOn)
        furnace->OffFurnace();
    else
        furnace->StartFurnace();
}

void MainOpener::SendFurnaceCell(const FurnaceSlotData& cell) {
    if (Connected())
        SendTarget(&MainOpener::TargetUpdateFurnaceCallback, cell.slotIndex, cell.itemId,
                   cell.amount);
}

void MainOpener::SendFurnaceIsOn(bool isOn) {
    if (Connected()) SendTarget(&MainOpener::TargetUpdateIsOn, isOn);
}

void MainOpener::SendSmeltingStep(std::int32_t step) {
    if (Connected()) SendTarget(&MainOpener::TargetSendSmeltingStep, step);
}

// The owner's phone ----------------------------------------------------------------------------

void MainOpener::TryToTakeResource(std::int32_t furnaceSlotIndex) {
    // Nothing changes on the phone yet; the cell is redrawn when the server answers through
    // TargetUpdateFurnaceCallback.
    SendCommand(&MainOpener::CmdTryToTakeResource, furnaceSlotIndex);
}

// Climbs from the touched object through its parents, so a finger on an icon or label inside a
// cell still finds the cell. Only cells listed in itemsInFurnace count; anything else gives -1.
int MainOpener::FurnaceCellUnder(const engine::GameObject* underFinger) const {
    for (const engine::GameObject* at = underFinger; at; at = at->Parent())
        if (const auto* cell = at->GetComponent<FurnaceSlot>())
            for (const auto& shown : itemsInFurnace)
                if (shown.Get() == cell) return cell->index;
    return -1;
}

namespace {
// Searches by the cell's own index field, so the order of the list does not matter and dead
// references are skipped.
FurnaceSlot* CellOf(const std::vector<engine::Ref<FurnaceSlot>>& cells, std::int32_t index) {
    for (const auto& cell : cells)
        if (cell && cell->index == index) return cell.Get();
    return nullptr;
}

// An id without a definition is treated like -1: the cell becomes empty with amount 0, so there is
// never an amount without an item.
void SetCell(engine::World& world, FurnaceSlot& cell, std::int32_t itemId, std::int32_t amount) {
    cell.item = itemId == -1 ? nullptr : FindItemDefinition(world, itemId);
    cell.amount = cell.item ? amount : 0;
}
}  // namespace

void MainOpener::TargetOpenFurnaceCallback(std::int32_t _slotIndex, std::int32_t _itemId,
                                           std::int32_t _amount, bool isOn) {
    FurnaceSlot* cell = CellOf(itemsInFurnace, _slotIndex);
    if (!cell) return;
    SetCell(GetWorld(), *cell, _itemId, _amount);
    // Earlier cells are only stored; the last index paints the on/off button and opens the window,
    // so it opens once per series of messages.
    if (_slotIndex != InFurnaceScript::CellCount - 1) return;
    PaintOnOff(onOffBtnImage.Get(), onOffBtnText.Get(), isOn);
    EndFillingFurnaceInfo();
}

void MainOpener::TargetUpdateFurnaceCallback(std::int32_t _slotIndex, std::int32_t _itemId,
                                             std::int32_t _amount) {
    if (FurnaceSlot* cell = CellOf(itemsInFurnace, _slotIndex)) {
        SetCell(GetWorld(), *cell, _itemId, _amount);
        // The window may already be on screen, so the changed cell is redrawn at once.
        cell->AutoShowSlotInfo();
    }
}

void MainOpener::TargetUpdateIsOn(bool isOn) {
    PaintOnOff(onOffBtnImage.Get(), onOffBtnText.Get(), isOn);
}

void MainOpener::TargetSendSmeltingStep(std::int32_t currentStepOfSmelting) {
    if (!targetFurnace) return;
    // The fill is the step in thirds: step 1 gives about 0.33, step 2 about 0.67, and step 3 or
    // more gives 1. The cast comes before the division because whole-number division would turn
    // steps 1 and 2 into 0.
    for (const auto& image : smeltingBG)
        if (image)
            image->fillAmount = std::clamp(static_cast<float>(currentStepOfSmelting) / 3, 0.f, 1.f);
}

}  // namespace game
