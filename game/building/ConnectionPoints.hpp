#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// A block's connection points: its children on a connection layer (its probe excepted), where
// the blocks that rest on it snap, square foundations and ceilings to a point's first child. The
// phone aims at their colliders; the server needs only their poses.
class ConnectionPoints {
public:
    // How far a requested pose may lie from the point the phone snapped it to.
    static constexpr float Tolerance = 0.1f;

    static bool IsPoint(const engine::GameObject& child);
    // Server: a live block near `pose` has a point on `layer` there, or that point's first child.
    static bool Offers(engine::World& world, int layer, const engine::Vec3& pose);
    // Server: drops the points' colliders, which only the phone's aim uses.
    static void DropColliders(engine::GameObject& block);
};

}  // namespace game
