#include "game/player/GroundLine.hpp"

#include <cmath>

#include "engine/net/MyTransformSync.hpp"

namespace game {

bool GroundLine::Blocks(engine::World& world, const engine::Vec3& from, const engine::Vec3& to) {
    const float length = glm::distance(from, to);
    const int steps = static_cast<int>(std::ceil(length / Step));
    // The ends themselves may touch the ground (a charge lying on it, a foot standing on it).
    for (int i = 1; i < steps; ++i) {
        const engine::Vec3 p = from + (to - from) * (static_cast<float>(i) / steps);
        const auto ground = engine::MyTransformSync::GroundHeightAt(world, p.x, p.z);
        if (ground && *ground > p.y + Clearance) return true;
    }
    return false;
}

}  // namespace game
