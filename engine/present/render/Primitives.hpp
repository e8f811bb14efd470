#pragma once

#include "engine/present/render/Mesh.hpp"

namespace engine {

// Procedural shapes, centred on the origin, y up.
namespace primitives {
Mesh Box();                        // 1 x 1 x 1
Mesh Plane();                      // 1 x 1 on the xz plane, facing up
Mesh Quad();                       // 1 x 1 on the xy plane, facing -z (sprites, billboards)
Mesh Cylinder(int segments = 24);  // radius 0.5, height 2
Mesh Sphere(int rings = 12, int segments = 24);  // radius 0.5
Mesh Capsule(int rings = 8, int segments = 24);  // radius 0.5, height 2
Mesh Wedge();                                    // 1 x 1 x 1 ramp rising toward +z
}  // namespace primitives

}  // namespace engine
