/*
 * Buckets node indices by ground-plane cell: Add files an index under its cell, Candidates gathers
 * the cells a square touches, and IsNear settles each candidate exactly.
 */
#include "game/world/nodes/NodeGrid.hpp"

#include <cmath>

namespace game {

// Sizes of 1 or less, and NaN, become 1, so Cell never divides by zero.
NodeGrid::NodeGrid(float cellSize) : cellSize(cellSize > 1 ? cellSize : 1) {}

std::int64_t NodeGrid::Key(std::int32_t cx, std::int32_t cz) {
    // The unsigned cast stops a negative cz from spreading its sign into the half that holds cx.
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
}

std::int32_t NodeGrid::Cell(float coordinate) const {
    // Floor, not truncation, keeps cells equally wide across zero: with size 450, -10 falls in
    // cell -1 and 10 in cell 0.
    return static_cast<std::int32_t>(std::floor(coordinate / cellSize));
}

void NodeGrid::Add(std::int32_t index, const engine::Vec3& position) {
    cells[Key(Cell(position.x), Cell(position.z))].push_back(index);
}

void NodeGrid::Candidates(const engine::Vec3& point, float distance,
                          std::vector<std::int32_t>& out) const {
    // Written as a negation so that a NaN distance is refused too.
    if (!std::isfinite(point.x) || !std::isfinite(point.z) || !(distance > 0)) return;
    const std::int32_t x0 = Cell(point.x - distance), x1 = Cell(point.x + distance);
    const std::int32_t z0 = Cell(point.z - distance), z1 = Cell(point.z + distance);
    for (std::int32_t cx = x0; cx <= x1; ++cx)
        for (std::int32_t cz = z0; cz <= z1; ++cz)
            if (auto found = cells.find(Key(cx, cz)); found != cells.end())
                out.insert(out.end(), found->second.begin(), found->second.end());
}

bool NodeGrid::IsNear(const engine::Vec3& node, const engine::Vec3& point, float distance) {
    return std::abs(node.x - point.x) < distance && std::abs(node.z - point.z) < distance;
}

}  // namespace game
