#include "game/world/nodes/HealthCollector.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "game/world/nodes/TreesHealthCollector.hpp"
#include "game/world/nodes/UniqueIdGenerator.hpp"

namespace game {

void HealthCollector::OnEnable() {
    Collect();
}

void HealthCollector::Collect() {
    engine::World& world = GetWorld();
    const std::vector<UniqueIdGenerator*> generators = world.FindObjectsOfType<UniqueIdGenerator>();
    healthDataList.assign(generators.size(), HealthData{});
    for (const UniqueIdGenerator* generator : generators) {
        const ResourceHealth* health = generator->GetGameObject().GetComponent<ResourceHealth>();
        // Ids outside the list (not handed out in one run of Reset) or objects without a health
        // would leave holes or write past the list: such objects are left out, with a line.
        if (generator->objId < 0 || generator->objId >= std::int32_t(healthDataList.size()) ||
            !health) {
            world.GetLog().Warning("HealthCollector: '" + generator->GetGameObject().Name() +
                                   "' (id " + std::to_string(generator->objId) +
                                   ") has no slot or no ResourceHealth; left out");
            continue;
        }
        healthDataList[std::size_t(generator->objId)] = {generator->objId, health->startHealth};
    }
    if (auto* trees = GetGameObject().GetComponent<TreesHealthCollector>())
        for (const HealthData& entry : healthDataList)
            trees->healthDataList.push_back(entry.health);
}

}  // namespace game
