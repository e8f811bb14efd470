/*
 * Stores a terrain tile's grid and builds Bullet's height field from it. SetHeights checks all its
 * input before it stores any, so a refusal leaves the old grid whole. BuildShape hands Bullet a
 * pointer into the stored heights, which ties each built shape to that buffer.
 */
#include "engine/physics/HeightFieldCollider.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace engine {

// Four flat samples match the default 2 x 2 grid.
HeightFieldCollider::HeightFieldCollider() : heights(4, 0.0f) {}

bool HeightFieldCollider::SetHeights(int newColumns, int newRows, std::vector<float> newHeights,
                                     Vec2 newSize) {
    if (newColumns < 2 || newRows < 2 ||
        newHeights.size() != static_cast<std::size_t>(newColumns) * newRows)
        return false;
    // The negated test also refuses NaN, which fails every comparison.
    if (!(newSize.x > 0 && newSize.y > 0 && std::isfinite(newSize.x) && std::isfinite(newSize.y)))
        return false;
    if (!std::all_of(newHeights.begin(), newHeights.end(),
                     [](float h) { return std::isfinite(h); }))
        return false;
    columns = newColumns;
    rows = newRows;
    heights = std::move(newHeights);
    size = newSize;
    // Must follow the assignments: a shape built earlier still points at the old samples.
    ShapeChanged();
    return true;
}

ColliderShape HeightFieldCollider::BuildShape(const Vec3& scale) const {
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Bullet centres the grid on its bounds; the offset puts its corner at the object's origin.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, heights.data(), *low,
                                                             *high, 1, false);
    // Columns bound one fewer cells: 11 columns over a width of 10 lie 1 apart.
    const Vec3 spacing(size.x / (columns - 1), 1, size.y / (rows - 1));
    // The lower limit keeps a zero scale from collapsing the grid.
    shape->setLocalScaling(ToBt(glm::max(spacing * scale, Vec3(1e-6f))));
    ColliderShape built;
    built.kind = ShapeKind::HeightField;
    built.shape = std::move(shape);
    // With no centre, unit scale, size (10, 20) and heights from 0 to 4, the offset is (5, 2, 10).
    built.offset = (Center() + Vec3(size.x * 0.5f, (*low + *high) * 0.5f, size.y * 0.5f)) * scale;
    return built;
}

}  // namespace engine
