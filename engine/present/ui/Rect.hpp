/*
 * Holds the rectangle arithmetic that UI layout and clipping share, assuming that width and height
 * are not negative.
 */
#pragma once

#include <algorithm>

#include "engine/core/Math.hpp"

namespace engine {

// An axis-aligned rectangle: its minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    Vec2 Size() const { return {width, height}; }
    // Edges are inclusive, so a point on a shared border lies in both neighbours.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Disjoint inputs give zero size: spans 0..10 and 20..30 yield x 20, width 0.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
