/*
 * Narrows the world's registered cabinets to those that touch a sphere, going from the tag test to
 * the contact test of each collider, and sorts what is left.
 */
#include "game/building/CabinetSearch.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/CabinetRegistry.hpp"
#include "game/building/SphereContact.hpp"

namespace game {

std::vector<BuildingAreaScript*> CabinetSearch::Touching(engine::World& world,
                                                         const engine::Vec3& centre, float radius,
                                                         engine::Layers::Mask mask,
                                                         engine::TriggerQuery triggers) {
    std::vector<BuildingAreaScript*> found;
    // A sphere that fails Valid gives an empty result before any cabinet is looked at.
    if (!SphereContact::Valid(centre, radius)) return found;
    for (BuildingAreaScript* cabinet : CabinetRegistry::GetCabinets(world)) {
        const engine::GameObject& object = cabinet->GetGameObject();
        if (!object.CompareTag("Cabinet")) continue;
        const auto colliders = object.GetComponents<engine::Collider>();
        // any_of stops at the first touching collider, so a cabinet with several is listed once,
        // and one without colliders is never listed.
        if (std::any_of(colliders.begin(), colliders.end(), [&](const engine::Collider* collider) {
                return SphereContact::Touches(*collider, centre, radius, mask, triggers);
            }))
            found.push_back(cabinet);
    }
    // The registry is in waking order, so the order by id has to be made here.
    std::sort(found.begin(), found.end(),
              [](const BuildingAreaScript* a, const BuildingAreaScript* b) {
                  return a->GetGameObject().Id() < b->GetGameObject().Id();
              });
    return found;
}

}  // namespace game
