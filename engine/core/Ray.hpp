/*
 * Gives points along a ray; distance is a true length while direction is unit.
 */
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
