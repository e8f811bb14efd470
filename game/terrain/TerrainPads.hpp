#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "game/terrain/TerrainPad.hpp"

namespace game {

class GameTables;

// The places whose ground height is authored elsewhere: every recycler point (authored and
// fixed) and every start object's point.
class TerrainPads {
public:
    // Points closer than this keep nodes and player spawns away.
    static constexpr double ClearRadius = 30.0;

    static std::vector<engine::Vec3> AuthoredPoints(const GameTables& tables);
    // Groups points of equal height that lie close together into one pad each, in first-seen
    // order.
    static std::vector<TerrainPad> FromPoints(const std::vector<engine::Vec3>& points);
};

}  // namespace game
