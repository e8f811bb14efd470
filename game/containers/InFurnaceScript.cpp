/*
 * Runs the burning cycle of a furnace over its six cells. StartFurnace launches a single routine
 * that counts the seconds and then calls Smelt, which burns one unit of fuel, moves ore into the
 * outputs and grows the by-product. OffFurnace ends the cycle, whether it is called from outside
 * or by the routine itself. Progress and cell contents go only to the connected lock holder, while
 * TellFire hands the fire state to world streaming. Removal in play turns the six cells into spill
 * entries.
 */
#include "game/containers/InFurnaceScript.hpp"

#include <vector>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StationDraw.hpp"
#include "game/core/StorageSpill.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/items/ItemIds.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

void InFurnaceScript::Configure(const engine::FieldReader& fields) {
    fields.Read("isOn", isOn);
    if (fields.Read("smeltingTime", smeltingTime) && (smeltingTime < 0 || smeltingTime > 3600))
        fields.Fail("smeltingTime", "must lie in [0, 3600]");
}

void InFurnaceScript::Awake() {
    record = GetGameObject().GetComponent<ObjectInfo>();
    for (int i = 0; i < CellCount; ++i) furnaceSlotsList[i] = {i, -1, 0};
}

bool InFurnaceScript::BeingDestroyed() const {
    const ObjectInfo* info = record.Get();
    return GetGameObject().IsDestroying() || (info && info->RemovalStarted());
}

// True only while the lock is taken and its holder is this very opener; a free lock answers false.
bool InFurnaceScript::LockedBy(const MainOpener& opener) const {
    return someoneIsUsingFurnace && userMainOpener.Get() == &opener;
}

void InFurnaceScript::Lock(MainOpener& opener) {
    someoneIsUsingFurnace = true;
    userMainOpener = &opener;
}

void InFurnaceScript::Unlock() {
    someoneIsUsingFurnace = false;
    userMainOpener = {};
}

bool InFurnaceScript::RoutineRunning() const {
    return IsRoutineRunning(runningCoroutine);
}

// Null when the lock is free, when the holder no longer exists or when it has no owner connection,
// so callers guard a send with one test.
MainOpener* InFurnaceScript::ConnectedHolder() const {
    MainOpener* holder = someoneIsUsingFurnace ? userMainOpener.Get() : nullptr;
    return holder && holder->OwnerConnection() != engine::kNoConnection ? holder : nullptr;
}

const Inventory_Script* InFurnaceScript::Item(int itemId) {
    return FindItemDefinition(GetWorld(), itemId);
}

void InFurnaceScript::TellFire() {
    if (WorldObjectStreaming* streaming = WorldObjectStreaming::Of(GetWorld()))
        streaming->UpdateFurnaceState(GetGameObject(), isOn);
}

// isOn rises inside the routine, so the handle is checked as well to keep two routines from
// burning the same fuel.
void InFurnaceScript::StartFurnace() {
    if (isOn || RoutineRunning() || BeingDestroyed()) return;
    runningCoroutine = StartRoutine(FurnaceCoroutine());
}

void InFurnaceScript::OffFurnace() {
    // The flag falls before anything is told, so TellFire passes on the new state and a routine
    // that called this finds its loop condition false.
    isOn = false;
    currentStepOfSmelting = 0;
    if (MainOpener* holder = ConnectedHolder()) holder->SendFurnaceIsOn(false);
    TellFire();
    // A routine that switches itself off runs on to its end without waiting again.
    if (runningCoroutine) StopRoutine(runningCoroutine);
    runningCoroutine = {};
}

engine::Routine InFurnaceScript::FurnaceCoroutine() {
    isOn = true;
    TellFire();
    if (MainOpener* holder = ConnectedHolder()) holder->SendFurnaceIsOn(true);
    while (isOn) {
        if (furnaceSlotsList[FuelCell].IsEmpty()) {
            OffFurnace();
            RefreshHolder();
            continue;
        }
        // Both ends are included: a smeltingTime of 3 gives steps 0, 1, 2 and 3, four waits of one
        // second, and 0 still waits one second. Fuel is checked again before each wait because the
        // cells can change in between.
        for (std::int32_t step = 0; step <= smeltingTime; ++step) {
            if (furnaceSlotsList[FuelCell].IsEmpty() || !isOn) {
                OffFurnace();
                co_return;
            }
            currentStepOfSmelting = step;
            if (MainOpener* holder = ConnectedHolder()) holder->SendSmeltingStep(step);
            co_await engine::WaitSeconds{1};
        }
        Smelt();
        RefreshHolder();
    }
    if (MainOpener* holder = ConnectedHolder()) holder->SendSmeltingStep(0);
    GetWorld().GetLog().Info("Furnace stopped.");
}

// One unit of fuel pays for a round over both ore cells and is spent even when both are empty. Ore
// that cannot be placed puts the fire out, but the rest of the round is still carried out.
void InFurnaceScript::Smelt() {
    FurnaceSlotData& fuel = furnaceSlotsList[FuelCell];
    if (--fuel.amount <= 0) fuel.Reset();
    if (!SmeltOre(FirstOreCell, FirstOutputCell, SecondOutputCell)) OffFurnace();
    if (!SmeltOre(SecondOreCell, SecondOutputCell, FirstOutputCell)) OffFurnace();
    GrowByProduct();
}

bool InFurnaceScript::SmeltOre(int oreCell, int firstOutput, int secondOutput) {
    FurnaceSlotData& ore = furnaceSlotsList[oreCell];
    // An empty ore cell counts as success, so a furnace fed through one cell keeps burning.
    if (ore.IsEmpty()) return true;
    const Inventory_Script* definition = Item(ore.itemId);
    const Inventory_Script* result = definition ? definition->SmeltingResult : nullptr;
    if (!result) return false;
    for (const int index : {firstOutput, secondOutput}) {
        FurnaceSlotData& output = furnaceSlotsList[index];
        // Ore from cell 1 tries output 4 and then 5, ore from cell 2 the other way round. If cell
        // 4 holds a different item or already 9999 units, the unit goes to cell 5.
        const bool takes =
            output.IsEmpty() || (output.itemId == result->id && output.amount < CellLimit);
        if (!takes) continue;
        if (output.IsEmpty()) output = {index, result->id, 0};
        ++output.amount;
        if (--ore.amount <= 0) ore.Reset();
        return true;
    }
    return false;
}

// The by-product is the smelting result of the FurnaceFuel item. An empty cell gets its first unit
// with a chance of 0.75, a started one gains a unit every round, and at 9999 the fire goes out.
void InFurnaceScript::GrowByProduct() {
    FurnaceSlotData& cell = furnaceSlotsList[ByProductCell];
    const Inventory_Script* fuel = Item(ItemIds::FurnaceFuel);
    const Inventory_Script* result = fuel ? fuel->SmeltingResult : nullptr;
    if (cell.IsEmpty()) {
        if (!result) return;
        cell.itemId = result->id;
        cell.amount = StationDraw::Draw(GetWorld()) < FirstByProductChance ? 1 : 0;
    } else if (cell.amount < CellLimit) {
        ++cell.amount;
    } else {
        OffFurnace();
    }
}

void InFurnaceScript::RefreshHolder() {
    if (!someoneIsUsingFurnace) return;
    MainOpener* holder = userMainOpener.Get();
    if (!holder) {
        // The holder went without releasing: the lock is freed so the furnace stays usable.
        GetWorld().GetLog().Warning("Печь забагалась");
        Unlock();
        return;
    }
    // A holder that now points at another furnace, or at none, gives up this lock and is sent no
    // cells.
    if (holder->targetFurnace.Get() != &GetGameObject()) {
        Unlock();
        return;
    }
    if (ConnectedHolder())
        for (const FurnaceSlotData& cell : furnaceSlotsList) holder->SendFurnaceCell(cell);
}

void InFurnaceScript::OnDestroy() {
    if (!GetWorld().ServerActive()) return;
    if (runningCoroutine) StopRoutine(runningCoroutine);
    runningCoroutine = {};
    Unlock();
    // Only a furnace removed in play spills; one that goes with its world makes nothing.
    const ObjectInfo* info = record.Get();
    if (!info || !info->RemovalStarted()) return;
    std::vector<SlotData> slots;
    for (const FurnaceSlotData& cell : furnaceSlotsList) {
        SlotData entry;
        entry.Reset();
        entry.slotIndex = cell.slotIndex;
        // GrowByProduct can leave an item id with amount 0, so the amount is tested too and such a
        // cell spills as an empty entry.
        if (!cell.IsEmpty() && cell.amount > 0) {
            entry.itemId = cell.itemId;
            entry.amount = cell.amount;
        }
        slots.push_back(entry);
    }
    StorageSpill::SpillSlots(GetWorld(), GetTransform(), slots, "Furnace");
}

}  // namespace game
