#include "game/building/AreaRule.hpp"

#include <span>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingAreaScript.hpp"

namespace game {
namespace {

constexpr engine::Layers::Mask kObjects = engine::Layers::Bit(engine::Layers::PlacementObject);
constexpr engine::Layers::Mask kBlocks =
    engine::Layers::Bit(engine::Layers::Block) | engine::Layers::Bit(engine::Layers::DoorFrame);

std::vector<engine::Collider*> Around(engine::World& world, const engine::Vec3& point, float radius,
                                      engine::Layers::Mask mask) {
    std::vector<engine::Collider*> found(256);
    std::size_t count = 0;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    while ((count = physics.OverlapSphere(point, radius, found, mask,
                                          engine::TriggerQuery::Ignore)) == found.size())
        found.resize(found.size() * 4);
    found.resize(count);
    return found;
}

bool Authorises(const BuildingAreaScript& cabinet, const std::string& account) {
    for (const std::string& id : cabinet.additionalAuthorized)
        if (id == account) return true;
    return false;
}

// The live cabinet that claimed the block, if any.
const BuildingAreaScript* CabinetOf(const BlockInfo& block) {
    const engine::GameObject* cabinet = block.cabinetOwner.Get();
    return cabinet ? cabinet->GetComponent<BuildingAreaScript>() : nullptr;
}

bool Friendly(const BlockInfo& block, const std::string& account) {
    if (block.ownerClientID == account) return true;
    const BuildingAreaScript* cabinet = CabinetOf(block);
    return cabinet && Authorises(*cabinet, account);
}

BlockInfo* RecordOf(engine::Collider* collider) {
    engine::GameObject& object = collider->GetGameObject();
    if (BlockInfo* block = object.GetComponent<BlockInfo>()) return block;
    return object.GetComponentInParent<BlockInfo>();
}

}  // namespace

AreaRule::Answer AreaRule::Judge(engine::World& world, const std::string& account,
                                 const engine::Vec3& point) {
    bool marked = false;
    for (engine::Collider* collider : Around(world, point, Radius, kObjects)) {
        engine::GameObject& object = collider->GetGameObject();
        if (object.Tag() != "Cabinet") continue;
        const auto* cabinet = object.GetComponent<BuildingAreaScript>();
        if (!cabinet || cabinet->ownerAccountID.empty()) continue;
        if (cabinet->ownerAccountID != account && !Authorises(*cabinet, account))
            return Answer::Enemy;
        marked = true;
    }
    bool friendly = false;
    for (engine::Collider* collider : Around(world, point, Radius, kBlocks)) {
        const BlockInfo* block = RecordOf(collider);
        if (!block || block->ownerClientID.empty()) continue;
        if (!Friendly(*block, account)) return Answer::Enemy;
        friendly = true;
    }
    if (marked) return Answer::Mine;
    if (!friendly) return Answer::Free;
    for (engine::Collider* collider : Around(world, point, OwnBlockRadius, kBlocks))
        if (const BlockInfo* block = RecordOf(collider); block && Friendly(*block, account))
            return Answer::Mine;
    return Answer::Free;
}

}  // namespace game
