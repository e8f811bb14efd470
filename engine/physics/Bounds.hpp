#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
};

}  // namespace engine
