/*
 * Carries a deployable from its authored values through damage and support checks to its removal.
 * Lethal damage and a missing support both end in DestroyObject, which marks the removal before
 * doing anything else. The functions that change this state on the server start with a role check
 * and do nothing elsewhere.
 */
#include "game/building/ObjectInfo.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DamageRule.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/SleepingBagOwner.hpp"
#include "game/core/WorldObjectStreaming.hpp"
#include "game/world/GameManager.hpp"

namespace game {

void ObjectInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
    fields.Read("objectName", objectName);
    fields.Read("startObjectHealth", startObjectHealth);
    fields.Read("canBePickedUp", canBePickedUp);
    fields.Read("starterItem", starterItem);
    fields.Read("canPlaceOnTerrain", canPlaceOnTerrain);
    fields.Read("codeLockModel", codeLockModelPath);
}

void ObjectInfo::Awake() {
    if (!codeLockModelPath.empty()) codeLockModel = GetGameObject().FindChild(codeLockModelPath);
}

void ObjectInfo::Start() {
    if (GetWorld().ServerActive()) objectHealth = startObjectHealth;
}

void ObjectInfo::TakeDamage(float damage) {
    if (!engine::RoleGuard::Server(GetWorld(), "void ObjectInfo::TakeDamage(float)")) return;
    // Damage that the rule does not apply leaves here, before health is tested for removal.
    if (!DamageRule::Apply(objectHealth, accumulatedDamage, damage)) return;
    if (objectHealth <= 0) DestroyObject();
}

void ObjectInfo::DestroyObject() {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(world, "void ObjectInfo::DestroyObject()")) return;
    engine::GameObject& object = GetGameObject();
    // The mark is set before the clean-up, so a second call in the same frame cannot repeat the
    // list removal or the network removal.
    if (removalStarted || object.IsDestroying()) return;
    removalStarted = true;
    // From now on a take from the cabinet is refused; its storage spills when it goes.
    if (InCabinetScript* storage = object.GetComponent<InCabinetScript>())
        storage->willBeDestroy = true;
    // The bag leaves its owner's list while its object and owner component can still be read.
    if (objectName == SleepingBagName) LeaveSleepingBagList();
    WorldObjectStreaming::Remove(world, object);
}

void ObjectInfo::LeaveSleepingBagList() {
    const auto* bag = GetGameObject().GetComponent<SleepingBagOwner>();
    PlayerRecords* records = PlayerRecords::Of(GetWorld());
    if (!bag || !records) return;
    // The owner is found by record index; without such a record there is no list to edit.
    if (auto record = records->ByIndex(bag->OwnerRecordIndex()))
        std::erase_if(record->sleepingBagsHashList, [&](const engine::Ref<engine::GameObject>& b) {
            return b.Target() == &GetGameObject();
        });
}

void ObjectInfo::CheckAttachedBlock() {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(world, "void ObjectInfo::CheckAttachedBlock()")) return;
    engine::GameObject* support = attachedBlock.Get();
    // A GameManager on the support means the ground, which holds only deployables with
    // `canPlaceOnTerrain`. A support that no longer exists counts as none.
    if (!support || (support->GetComponent<GameManager>() && !canPlaceOnTerrain)) {
        world.GetLog().Info("No support for:" + GetGameObject().Name());
        DestroyObject();
        return;
    }
    // The link runs both ways: this record keeps the block, and the block lists this object among
    // those connected to it. A support without a BlockInfo is accepted but gets no link.
    if (BlockInfo* block = support->GetComponent<BlockInfo>()) {
        attachedBlockInfo = block;
        block->connectedObjects.emplace_back(GetGameObject());
    }
}

}  // namespace game
