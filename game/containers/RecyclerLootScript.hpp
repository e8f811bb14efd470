#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/SlotData.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class InventoryManager;
class InventorySlot;
class MainOpener;
class StationViewers;
struct Inventory_Script;

// A recycler, a fixed station the server places at start: six input and six output slots (the
// server's copy is the truth), its viewers on the `StationViewers` beside it, and a routine that
// takes one unit every 5 s and adds a share of its recipe to the outputs. Its working sound
// plays on every client.
class RecyclerLootScript : public engine::NetworkBehaviour {
public:
    static constexpr int SlotCount = 6;
    static constexpr double StepSeconds = 5;

    RecyclerLootScript();
    // Authored field: "assetReferenceName".
    void Configure(const engine::FieldReader& fields) override;

    // Server: the stack of `slot` into the inputs as far as they take it.
    void PutResource(InventoryManager& inventory, InventorySlot& slot);
    void StartRecycler();
    void OffRecycler();
    // Server: one unit of `slot` into its yields.
    void ProcessItem(SlotData& slot);
    // Server: `amount` of `item` into the outputs when a draw is at most `chance`; what finds
    // no room is thrown out.
    void AddItemInOutputSlots(const Inventory_Script& item, int amount, float chance);
    void ThrowOverflow(const Inventory_Script& item, int amount);
    void SyncNewRecyclerInfoToActivePlayers();
    // Server: both lists to that player alone (the open reply).
    void SendListsTo(MainOpener& opener) const;
    void MainSyncIsOnMethod();
    void AddViewer(MainOpener& opener);
    bool RoutineRunning() const;

    // Clients: the working sound.
    void RpcPlayRecyclingSound();
    void RpcStopRecyclingSound();

    std::string assetReferenceName;
    engine::Ref<engine::AudioSource> audioSource;
    std::array<SlotData, SlotCount> inputSlots{}, outputSlots{};
    bool isOn = false;
    engine::RoutineHandle runningCoroutine;
    bool needForceOffRecycler = false;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RecyclingRoutine();
    StationViewers* Viewers() const;
};

}  // namespace game
