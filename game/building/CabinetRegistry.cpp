/*
 * Keeps the list in the world's statics, so two worlds never share cabinets; registering and
 * unregistering edit the same live list that GetCabinets hands out.
 */
#include "game/building/CabinetRegistry.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void CabinetRegistry::RegisterCabinet(engine::World& world, BuildingAreaScript* cabinet) {
    GetCabinets(world).push_back(cabinet);
}

void CabinetRegistry::UnregisterCabinet(engine::World& world, BuildingAreaScript* cabinet) {
    auto& cabinets = GetCabinets(world);
    auto found = std::find(cabinets.begin(), cabinets.end(), cabinet);
    // Erasing shifts later entries down, which keeps their order but invalidates iterators into
    // the list.
    if (found != cabinets.end()) cabinets.erase(found);
}

std::vector<BuildingAreaScript*>& CabinetRegistry::GetCabinets(engine::World& world) {
    return world.Statics<Cabinets>().cabinets;
}

}  // namespace game
