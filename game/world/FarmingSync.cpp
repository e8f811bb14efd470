/*
 * Carries a gathering hit from client to server and checks it there before the node is touched.
 * IntermediaryMethod sends index and damage as a command. The handler looks up the node's row,
 * then the held item's limits, then the distance, and hands the hit to ResourceHealthManager once
 * all of them pass.
 */
#include "game/world/FarmingSync.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/HeldItemLimits.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"

namespace game {

FarmingSync::FarmingSync() {
    // One per swing that hits a node.
    RegisterCommand("CmdRequestToChangeResourceHp", &FarmingSync::CmdRequestToChangeResourceHp,
                    engine::CallBudget::Calls(10, 20));
}

void FarmingSync::IntermediaryMethod(std::int32_t index, std::int32_t damage) {
    SendCommand(&FarmingSync::CmdRequestToChangeResourceHp, index, damage);
}

void FarmingSync::CmdRequestToChangeResourceHp(std::int32_t index, std::int32_t damage) {
    engine::World& world = GetWorld();
    ResourceHealthManager* manager = ResourceHealthManager::Instance(world);
    const ResourceInfo* row = manager ? manager->Row(index) : nullptr;
    // A missing manager or row ends the command silently; the later refusals log a warning.
    if (!row) return;
    const HeldItemLimits* held = GetGameObject().GetComponent<HeldItemLimits>();
    const auto limits = held ? held->NodeHitLimits() : std::nullopt;
    // Damage equal to maxDamage still passes.
    if (!limits || damage <= 0 || static_cast<float>(damage) > limits->maxDamage) {
        world.GetLog().Warning("CmdRequestToChangeResourceHp: damage " + std::to_string(damage) +
                               " refused for the held item");
        return;
    }
    // With a range of 3, reach is 3 + 4 + 4 = 11, measured to resourcePosition.
    const float reach = limits->range + RayExtra + ReachTolerance;
    if (glm::distance(GetTransform().Position(), row->resourcePosition) > reach) {
        world.GetLog().Warning("CmdRequestToChangeResourceHp: node " + std::to_string(index) +
                               " out of reach");
        return;
    }
    manager->HitNode(index, static_cast<float>(damage));
}

}  // namespace game
