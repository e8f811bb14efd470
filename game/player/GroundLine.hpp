#pragma once

#include "engine/core/Math.hpp"

namespace engine {
class World;
}

namespace game {

// The map's ground as an obstacle for a straight line: the server has no terrain colliders, so
// its blast rays test the map's height samples instead.
class GroundLine {
public:
    // Distance between two tested points of the line.
    static constexpr float Step = 0.5f;
    // How far the ground must rise above the line to hide its end: a line along flat ground
    // stays clear.
    static constexpr float Clearance = 0.05f;

    // Whether the ground rises above the line somewhere between its ends; false where the world
    // knows no ground height.
    static bool Blocks(engine::World& world, const engine::Vec3& from, const engine::Vec3& to);
};

}  // namespace game
