#pragma once

#include <vector>

#include "engine/physics/Collider.hpp"

namespace engine {

// A terrain tile: a grid of heights. Sample (column, row) sits at
// (column * size.x / (columns - 1), heights[row * columns + column], row * size.y / (rows - 1))
// in the object's frame, so the tile spans [0, size.x] along x and [0, size.y] along z from the
// object's origin (plus the collider's centre).
class HeightFieldCollider : public Collider {
public:
    HeightFieldCollider();

    // Refuses (returns false, keeps the old grid) a grid smaller than 2 x 2, a height count that
    // does not match, a size that is not positive or a height that is not finite.
    bool SetHeights(int columns, int rows, std::vector<float> heights, Vec2 size);
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    Vec2 Size() const { return size; }
    const std::vector<float>& Heights() const { return heights; }

protected:
    ColliderShape BuildShape(const Vec3& scale) const override;

private:
    int columns = 2;
    int rows = 2;
    std::vector<float> heights;
    Vec2 size{1};
};

}  // namespace engine
