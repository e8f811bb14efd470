#include "game/containers/RecyclerLootScript.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StationDraw.hpp"
#include "game/containers/StationViewers.hpp"
#include "game/containers/WorldItemDrop.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {

RecyclerLootScript::RecyclerLootScript() {
    RegisterClientRpc("RpcPlayRecyclingSound", &RecyclerLootScript::RpcPlayRecyclingSound);
    RegisterClientRpc("RpcStopRecyclingSound", &RecyclerLootScript::RpcStopRecyclingSound);
}

void RecyclerLootScript::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

void RecyclerLootScript::Awake() {
    if (!audioSource) audioSource = GetGameObject().GetComponent<engine::AudioSource>();
}

void RecyclerLootScript::Start() {
    if (!engine::RoleGuard::Server(GetWorld(), "void RecyclerLootScript::Start()")) return;
    for (int i = 0; i < SlotCount; ++i) {
        for (SlotData* slot : {&inputSlots[i], &outputSlots[i]}) {
            slot->Reset();
            slot->slotIndex = i;
        }
    }
}

StationViewers* RecyclerLootScript::Viewers() const {
    return GetGameObject().GetComponent<StationViewers>();
}

void RecyclerLootScript::AddViewer(MainOpener& opener) {
    if (StationViewers* viewers = Viewers()) viewers->AddViewer(opener);
}

bool RecyclerLootScript::RoutineRunning() const {
    return IsRoutineRunning(runningCoroutine);
}

void RecyclerLootScript::PutResource(InventoryManager& inventory, InventorySlot& slot) {
    const Inventory_Script* item = slot.Item();
    if (!item || slot.amount <= 0 || !item->recyclable) return;
    for (SlotData& input : inputSlots) {
        if (input.itemId == -1) {
            // The skin stays behind: what comes out of a recycler has the default look.
            input.itemId = item->id;
            input.amount = slot.amount;
            input.itemHealth = slot.durability;
            input.ammo = slot.ammo;
            input.activeSkinName = std::string();
            inventory.Nullify(slot);
            SyncNewRecyclerInfoToActivePlayers();
            return;
        }
        if (input.itemId != item->id || input.amount >= item->maximumAmount) continue;
        const int sum = input.amount + slot.amount;
        if (sum <= item->maximumAmount) {
            input.amount = sum;
            inventory.Nullify(slot);
            SyncNewRecyclerInfoToActivePlayers();
            return;
        }
        input.amount = item->maximumAmount;
        slot.amount = sum - item->maximumAmount;
        SyncNewRecyclerInfoToActivePlayers();
    }
    inventory.InventoryOneUpdate();
}

void RecyclerLootScript::StartRecycler() {
    if (isOn || RoutineRunning()) return;
    runningCoroutine = StartRoutine(RecyclingRoutine());
    SendRpc(&RecyclerLootScript::RpcPlayRecyclingSound);
    MainSyncIsOnMethod();
}

void RecyclerLootScript::OffRecycler() {
    if (!isOn) return;
    isOn = false;
    // A routine that switches itself off ends right after.
    if (runningCoroutine) StopRoutine(runningCoroutine);
    runningCoroutine = {};
    needForceOffRecycler = false;
    SendRpc(&RecyclerLootScript::RpcStopRecyclingSound);
    MainSyncIsOnMethod();
}

engine::Routine RecyclerLootScript::RecyclingRoutine() {
    engine::Log& log = GetWorld().GetLog();
    log.Info("op..");
    isOn = true;
    if (needForceOffRecycler) {
        OffRecycler();
        co_return;
    }
    co_await engine::WaitSeconds{StepSeconds};
    while (true) {
        log.Info("Recycler is working...");
        const auto filled = std::ranges::find_if(
            inputSlots, [](const SlotData& slot) { return slot.itemId != -1; });
        if (filled == inputSlots.end()) {
            OffRecycler();
            co_return;
        }
        ProcessItem(*filled);
        if (needForceOffRecycler) {
            OffRecycler();
            co_return;
        }
        co_await engine::WaitSeconds{StepSeconds};
    }
}

void RecyclerLootScript::ProcessItem(SlotData& slot) {
    if (const Inventory_Script* item = FindItemDefinition(GetWorld(), slot.itemId)) {
        if (item->craft)
            for (const CraftResource& resource : item->craft->craftResources) {
                // Three fifths of each ingredient, truncated: 1 gives nothing, 5 gives 3.
                const int share = resource.craftObjectAmount * 3 / 5;
                if (share > 0 && resource.craftObject)
                    AddItemInOutputSlots(*resource.craftObject, share, 1);
            }
        for (const Recycling& extra : item->specialYields)
            if (extra._item) AddItemInOutputSlots(*extra._item, extra._amount, extra._chance);
    }
    if (--slot.amount <= 0) slot.Reset();
    SyncNewRecyclerInfoToActivePlayers();
}

void RecyclerLootScript::AddItemInOutputSlots(const Inventory_Script& item, int amount,
                                              float chance) {
    if (StationDraw::Draw(GetWorld()) > chance) return;
    for (SlotData& output : outputSlots) {
        if (amount <= 0) break;
        if (output.itemId == -1) {
            output.itemId = item.id;
            output.amount = amount;
            output.itemHealth = -1;
            output.ammo = -1;
            output.activeSkinName = std::string();
            amount = 0;
        } else if (output.itemId == item.id) {
            const int taken = std::clamp(item.maximumAmount - output.amount, 0, amount);
            output.amount += taken;
            amount -= taken;
        }
    }
    if (amount <= 0) return;
    needForceOffRecycler = true;
    ThrowOverflow(item, amount);
}

void RecyclerLootScript::ThrowOverflow(const Inventory_Script& item, int amount) {
    DropWorldItem(GetWorld(), item, amount, -1, -1,
                  GetTransform().Position() + engine::Vec3(0, 0.1f, 0), engine::Identity());
}

void RecyclerLootScript::SendListsTo(MainOpener& opener) const {
    opener.SendRecyclerLists(SlotDataList(inputSlots), SlotDataList(outputSlots));
}

void RecyclerLootScript::SyncNewRecyclerInfoToActivePlayers() {
    StationViewers* viewers = Viewers();
    const std::vector<MainOpener*> live =
        viewers ? viewers->LiveViewers() : std::vector<MainOpener*>{};
    if (live.empty()) return;
    const SlotDataList inputs(inputSlots), outputs(outputSlots);
    for (MainOpener* opener : live) opener->SendRecyclerLists(inputs, outputs);
}

void RecyclerLootScript::MainSyncIsOnMethod() {
    if (StationViewers* viewers = Viewers())
        for (MainOpener* opener : viewers->LiveViewers()) opener->SendRecyclerIsOn(isOn);
}

void RecyclerLootScript::RpcPlayRecyclingSound() {
    if (engine::AudioSource* sound = audioSource.Get(); sound && !sound->IsPlaying()) sound->Play();
}

void RecyclerLootScript::RpcStopRecyclingSound() {
    if (engine::AudioSource* sound = audioSource.Get(); sound && sound->IsPlaying()) sound->Stop();
}

}  // namespace game
