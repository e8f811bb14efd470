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
    StorageSpill::SpillSlots(world, GetTransform(), cabinetStorageList, "Cabinet");
}

}  // namespace game
