#pragma once

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

// One collider against a query sphere, judged as the physics' own sphere query judges it (in the
// physics, on a layer of the mask, triggers as asked, the shape touching the sphere), so that a
// search over the building registries finds what a query over the whole world would.
class SphereContact {
public:
    static bool Touches(const engine::Collider& collider, const engine::Vec3& centre, float radius,
                        engine::Layers::Mask mask, engine::TriggerQuery triggers);
    // The parts of that test: whether the query looks at the collider at all, and whether its
    // shape (a box, when the caller knows it is one) touches the sphere.
    static bool Counts(const engine::Collider& collider, engine::Layers::Mask mask,
                       engine::TriggerQuery triggers);
    static bool ShapeTouches(const engine::Collider& collider, const engine::Vec3& centre,
                             float radius);
    static bool BoxTouches(const engine::BoxCollider& box, const engine::Vec3& centre,
                           float radius);
    // How far the collider's shape reaches from `from` (for the grid's coarse test).
    static float Reach(const engine::Collider& collider, const engine::Vec3& from);
    // A sphere the physics would query at all.
    static bool Valid(const engine::Vec3& centre, float radius);
};

}  // namespace game
