/*
 * Keeps one walkable grid per world and rebuilds it on request when the rules or the set of
 * height-field colliders have changed.
 */
#include "engine/navigation/NavSurface.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/HeightFieldCollider.hpp"

namespace engine {

NavSurface& NavSurface::Of(World& world) {
    return world.Statics<NavSurface>();
}

void NavSurface::SetRules(NavGrid::Rules value) {
    if (value.waterLine == rules.waterLine && value.maxSlope == rules.maxSlope) return;
    rules = value;
    stale = true;
}

const NavGrid& NavSurface::Grid(const World& world) {
    const std::vector<HeightFieldCollider*> present =
        world.FindObjectsOfType<HeightFieldCollider>();
    // Colliders are compared by pointer and in order. The search lists them by object id, so an
    // unchanged set gives the same sequence and the stored grid is returned.
    bool same = !stale && present.size() == builtFrom.size();
    for (std::size_t i = 0; same && i < present.size(); ++i) same = builtFrom[i] == present[i];
    if (same) return grid;
    grid = NavGrid::FromWorld(world, rules);
    builtFrom.assign(present.begin(), present.end());
    stale = false;
    return grid;
}

}  // namespace engine
