#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "game/containers/FurnaceSlotData.hpp"

namespace game {

class MainOpener;
class ObjectInfo;
struct Inventory_Script;

// A furnace's six cells, its lock and its fire; the server's copy is the truth. One player at a
// time holds the lock through its `MainOpener`; while the furnace burns, its routine smelts once
// per `smeltingTime` + 1 seconds and every streaming client sees the fire.
class InFurnaceScript : public engine::Component {
public:
    static constexpr int FuelCell = 0, FirstOreCell = 1, SecondOreCell = 2, ByProductCell = 3,
                         FirstOutputCell = 4, SecondOutputCell = 5, CellCount = 6;
    static constexpr int CellLimit = 9999;
    // The chance that the first unit of fuel leaves a by-product.
    static constexpr float FirstByProductChance = 0.75f;

    // Authored fields: "isOn" (the fire a copy shows until told otherwise), "smeltingTime".
    void Configure(const engine::FieldReader& fields) override;

    // Server: the routine starts unless the furnace burns or its routine runs.
    void StartFurnace();
    // Server: the fire goes out, the holder and the streaming players are told, the routine
    // stops.
    void OffFurnace();
    // Server: whether the furnace is going (its removal begun): its cells are closed then.
    bool BeingDestroyed() const;
    // Server: the lock is free, or held by `opener`.
    bool LockedBy(const MainOpener& opener) const;
    void Lock(MainOpener& opener);
    void Unlock();
    bool RoutineRunning() const;

    std::array<FurnaceSlotData, CellCount> furnaceSlotsList{};
    bool someoneIsUsingFurnace = false;
    engine::Ref<MainOpener> userMainOpener;
    bool isOn = false;
    std::int32_t smeltingTime = 3;
    std::int32_t currentStepOfSmelting = 0;
    engine::RoutineHandle runningCoroutine;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FurnaceCoroutine();
    void Smelt();
    // One unit of the ore in `oreCell` into the first output that takes its result; false
    // when neither does.
    bool SmeltOre(int oreCell, int firstOutput, int secondOutput);
    void GrowByProduct();
    void RefreshHolder();
    void TellFire();
    // The lock holder when it exists and is connected.
    MainOpener* ConnectedHolder() const;
    const Inventory_Script* Item(int itemId);

    engine::Ref<ObjectInfo> record;
};

}  // namespace game
