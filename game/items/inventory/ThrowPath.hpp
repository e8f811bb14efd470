#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/inventory/ThrowArc.hpp"

namespace engine {
class World;
}

namespace game {

// Server: the rule a sent flight path (a throw's arc, an arrow's path) must keep.
class ThrowPath {
public:
    // How far a point may lie beyond where the arc can reach by its time.
    static constexpr float PointTolerance = 1;
    // What a flight cannot pass: blocks and placed objects.
    static constexpr engine::Layers::Mask Obstacles =
        engine::Layers::Bit(engine::Layers::Block) |
        engine::Layers::Bit(engine::Layers::DoorFrame) |
        engine::Layers::Bit(engine::Layers::PlacementObject);

    // Finite points, as many as the arc allows, the first within `startReach` of `shooter`,
    // point i no farther from the first than speed·tᵢ + ½|g|·tᵢ² + PointTolerance.
    static bool OnArc(const PointList& points, const ThrowArc& arc, const engine::Vec3& shooter,
                      float startReach);
    // The index of the first point whose segment from the one before meets an obstacle;
    // the number of points when every segment is clear.
    static std::size_t ClearUntil(engine::World& world, const std::vector<engine::Vec3>& points);
    // OnArc, and every segment clear but the last, which may end at its obstacle.
    static bool Fits(engine::World& world, const PointList& points, const ThrowArc& arc,
                     const engine::Vec3& shooter, float startReach);
};

}  // namespace game
