#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// Node indices bucketed by square cells in x and z, so that "which nodes are near this point"
// looks at the few cells around it instead of the whole table.
class NodeGrid {
public:
    // `cellSize` should be the load radius: the near square then spans at most 3 x 3 cells.
    explicit NodeGrid(float cellSize = 450);

    void Add(std::int32_t index, const engine::Vec3& position);
    // Appends every index whose cell touches the square of half-size `distance` around `point`
    // (a superset of the near nodes: callers apply the exact rule).
    void Candidates(const engine::Vec3& point, float distance,
                    std::vector<std::int32_t>& out) const;

    // The near rule: strictly under `distance` in x and in z, height ignored.
    static bool IsNear(const engine::Vec3& node, const engine::Vec3& point, float distance);

private:
    static std::int64_t Key(std::int32_t cx, std::int32_t cz);
    std::int32_t Cell(float coordinate) const;

    float cellSize;
    std::unordered_map<std::int64_t, std::vector<std::int32_t>> cells;
};

}  // namespace game
