#include "game/building/InCabinetScript.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/StorageSpill.hpp"

namespace game {

void InCabinetScript::Configure(const engine::FieldReader& fields) {
    int capacity = 0;
    if (fields.Read("capacity", capacity)) {
        if (capacity < 0 || capacity > 256) fields.Fail("capacity", "must lie in [0, 256]");
        cabinetStorageList.assign(static_cast<std::size_t>(capacity), SlotData{});
    }
}

void InCabinetScript::Start() {
    if (!GetWorld().ServerActive()) return;
    for (std::size_t i = 0; i < cabinetStorageList.size(); ++i) {
        SlotData& slot = cabinetStorageList[i];
        slot.slotIndex = static_cast<std::int32_t>(i);
        slot.itemId = -1;
        slot.ammo = -1;
    }
}

void InCabinetScript::OnDestroy() {
    // Only a cabinet destroyed in play spills (its removal sets the mark); one that goes with
    // its world makes nothing.
    engine::World& world = GetWorld();
    if (!world.ServerActive() || !willBeDestroy) return;
    std::vector<SlotData> entries;
    for (std::size_t i = 0; i < cabinetStorageList.size(); ++i) {
        const SlotData& slot = cabinetStorageList[i];
        if (slot.itemId == -1 || slot.amount == 0) continue;
        SlotData copy = slot;
        copy.slotIndex = static_cast<std::int32_t>(i);
        entries.push_back(std::move(copy));
    }
    // A bag that would hold nothing is never made.
    if (entries.empty()) return;
    const engine::Transform& pose = GetTransform();
    if (StorageSpill* spill = StorageSpill::Of(world))
        spill->SpillIntoLootBag(pose.Position(), pose.Rotation(), std::move(entries));
    else
        world.GetLog().Warning("Cabinet contents lost: no loot bag maker in this world");
}

}  // namespace game
