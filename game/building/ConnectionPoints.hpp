#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class World;
}

namespace game {

// A block's connection points: the children of its client parts on a connection layer, where
// the blocks that rest on it snap, square foundations and ceilings to a point's first child. The
// phone aims at their colliders; the server reads their poses from the template and makes none.
class ConnectionPoints {
public:
    // How far a requested pose may lie from the point the phone snapped it to.
    static constexpr float Tolerance = 0.1f;

    // Server: a live block near `pose` has a point on `layer` there, or that point's first child.
    static bool Offers(engine::World& world, int layer, const engine::Vec3& pose);
};

}  // namespace game
