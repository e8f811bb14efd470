/*
 * Judges a flight path sent by a client in two stages: cheap checks of the numbers in OnArc, then
 * raycasts along the segments in ClearUntil. Fits runs them in that order, since OnArc also rules
 * out a null list before it is dereferenced.
 */
#include "game/items/inventory/ThrowPath.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

bool ThrowPath::OnArc(const PointList& points, const ThrowArc& arc, const engine::Vec3& shooter,
                      float startReach) {
    if (!points || points->size() < arc.minPoints || points->size() > arc.maxPoints) return false;
    if (!std::ranges::all_of(*points, [](const auto& p) { return engine::IsFinite(p); }))
        return false;
    const engine::Vec3 start = points->front();
    // Written as !(a <= b) so that a NaN distance is refused too.
    if (!(glm::length(start - shooter) <= startReach)) return false;
    for (std::size_t i = 1; i < points->size(); ++i) {
        const float t = arc.spacing * static_cast<float>(i);
        // For the grenade's point 1, t = 0.3, so the reach is 4.8 + 0.22 + 1, about 6.02.
        const float reach = arc.speed * t + 0.5f * std::abs(arc.gravity) * t * t + PointTolerance;
        if (!(glm::length((*points)[i] - start) <= reach)) return false;
    }
    return true;
}

std::size_t ThrowPath::ClearUntil(engine::World& world, const std::vector<engine::Vec3>& points) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const engine::Vec3 step = points[i] - points[i - 1];
        const float length = glm::length(step);
        // A segment this short has no usable direction to divide out.
        if (!(length > 1e-5f)) continue;
        if (physics.Raycast(points[i - 1], step / length, length, Obstacles,
                            engine::TriggerQuery::Ignore))
            return i;
    }
    return points.size();
}

bool ThrowPath::Fits(engine::World& world, const PointList& points, const ThrowArc& arc,
                     const engine::Vec3& shooter, float startReach) {
    return OnArc(points, arc, shooter, startReach) &&
           ClearUntil(world, *points) + 1 >= points->size();
}

}  // namespace game
