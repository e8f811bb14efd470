#include "game/world/FarmingSync.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {

namespace {
// The swing ray is cast for the held item's range plus this much.
constexpr float RayExtra = 4;

bool IsMelee(const Inventory_Script& item) {
    return item.range > 0 && !item.longRangeWeapon && !item.isThrowable;
}
}  // namespace

FarmingSync::FarmingSync() {
    // One per swing that hits a node.
    RegisterCommand("CmdRequestToChangeResourceHp", &FarmingSync::CmdRequestToChangeResourceHp,
                    engine::CallBudget::Calls(10, 20));
}

float FarmingSync::MaxDamage(const GameTables& tables) {
    float most = 0;
    for (const auto& item : tables.allItems)
        if (IsMelee(*item)) most = std::max(most, static_cast<float>(item->damage));
    return most;
}

float FarmingSync::Reach(const GameTables& tables) {
    float longest = 0;
    for (const auto& item : tables.allItems)
        if (IsMelee(*item)) longest = std::max(longest, item->range);
    return longest + RayExtra + ReachTolerance;
}

void FarmingSync::IntermediaryMethod(std::int32_t index, std::int32_t damage) {
    SendCommand(&FarmingSync::CmdRequestToChangeResourceHp, index, damage);
}

void FarmingSync::CmdRequestToChangeResourceHp(std::int32_t index, std::int32_t damage) {
    engine::World& world = GetWorld();
    ResourceHealthManager* manager = ResourceHealthManager::Instance(world);
    const GameTables* tables = world.Statics<WorldContent>().tables.get();
    if (!manager || !tables) return;
    const ResourceInfo* row = manager->Row(index);
    if (!row) return;
    if (damage <= 0 || static_cast<float>(damage) > MaxDamage(*tables)) {
        world.GetLog().Warning("CmdRequestToChangeResourceHp: damage " + std::to_string(damage) +
                               " refused");
        return;
    }
    const float reach = Reach(*tables);
    if (glm::distance(GetTransform().Position(), row->resourcePosition) > reach) {
        world.GetLog().Warning("CmdRequestToChangeResourceHp: node " + std::to_string(index) +
                               " out of reach");
        return;
    }
    manager->HitNode(index, static_cast<float>(damage));
}

}  // namespace game
