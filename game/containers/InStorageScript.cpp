/*
 * Keeps the slots of a storage box from authoring to removal. Configure sizes the list, Start
 * prepares it and registers the box on the server, and OnDestroy takes it off the registry before
 * it may spill. The registered flag links the last two.
 */
#include "game/containers/InStorageScript.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/StorageRegistry.hpp"
#include "game/core/StorageSpill.hpp"

namespace game {

void InStorageScript::Configure(const engine::FieldReader& fields) {
    int capacity = 0;
    if (fields.Read("capacity", capacity)) {
        if (capacity < 0 || capacity > 256) fields.Fail("capacity", "must lie in [0, 256]");
        cabinetStorageList.assign(static_cast<std::size_t>(capacity), SlotData{});
    }
}

void InStorageScript::Awake() {
    record = GetGameObject().GetComponent<ObjectInfo>();
}

// Either sign is enough: the object itself is being destroyed, or its record says that removal has
// started.
bool InStorageScript::BeingDestroyed() const {
    const ObjectInfo* info = record.Get();
    return GetGameObject().IsDestroying() || (info && info->RemovalStarted());
}

void InStorageScript::Start() {
    engine::World& world = GetWorld();
    if (!world.ServerActive()) return;
    // Each slot index equals its place in the list, and -1 marks no item and no ammunition.
    for (std::size_t i = 0; i < cabinetStorageList.size(); ++i) {
        SlotData& slot = cabinetStorageList[i];
        slot.slotIndex = static_cast<std::int32_t>(i);
        slot.itemId = -1;
        slot.ammo = -1;
    }
    StorageRegistry::RegisterStorage(world, this);
    registered = true;
}

void InStorageScript::OnDestroy() {
    engine::World& world = GetWorld();
    // Set only by Start on the server, so a client's copy, or a box destroyed before it started,
    // neither unregisters nor spills.
    if (!registered) return;
    StorageRegistry::UnregisterStorage(world, this);
    // Only a box removed in play spills; one that goes with its world makes nothing.
    // The box templates list this before the record, so the record is still here.
    const ObjectInfo* info = record.Get();
    if (!info || !info->RemovalStarted()) return;
    StorageSpill::SpillSlots(world, GetTransform(), cabinetStorageList, "Storage");
}

}  // namespace game
