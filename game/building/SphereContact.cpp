/*
 * Tests a collider against a sphere by arithmetic alone, without running a physics query. Touches
 * first filters by physics state, layer and trigger setting, then measures the shape. A box is
 * placed in the world and the sphere's centre is turned into the box's own axes, where the nearest
 * point is a simple clamp; other shapes use their world bounds. Reach gives a coarse outer
 * distance for the same shapes. Nothing is stored between calls, and Valid is a separate check
 * that Touches does not make itself.
 */
#include "game/building/SphereContact.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace game {
namespace {

// A box collider's shape in the world, as the physics builds and places it.
struct PlacedBox {
    // The centre of the box in the world, which differs from the object's position when the
    // collider is offset.
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 halfExtents;
};

// The scale is read from the lengths of the matrix columns, so scaled parents are included. A size
// of 2 at scale 3 gives a half extent of 3. The lower limit keeps a flat box from having no
// thickness.
PlacedBox Place(const engine::BoxCollider& box) {
    const engine::Transform& transform = box.GetTransform();
    const engine::Mat4& m = transform.LocalToWorld();
    const engine::Vec3 scale{glm::length(engine::Vec3(m[0])), glm::length(engine::Vec3(m[1])),
                             glm::length(engine::Vec3(m[2]))};
    const engine::Quat rotation = transform.Rotation();
    return {transform.Position() + rotation * (box.Center() * scale), rotation,
            glm::max(box.Size() * scale * 0.5f, engine::Vec3(1e-4f))};
}

// Squared distance from a point to a box around the origin, zero inside. With half extents of 1,
// the point (3, 0, 0) clamps to (1, 0, 0) and gives 4, which a sphere of radius 2 just touches.
float Distance2(const engine::Vec3& local, const engine::Vec3& half) {
    const engine::Vec3 gap = local - glm::clamp(local, -half, half);
    return glm::dot(gap, gap);
}

}  // namespace

bool SphereContact::Touches(const engine::Collider& collider, const engine::Vec3& centre,
                            float radius, engine::Layers::Mask mask,
                            engine::TriggerQuery triggers) {
    return Counts(collider, mask, triggers) && ShapeTouches(collider, centre, radius);
}

bool SphereContact::Counts(const engine::Collider& collider, engine::Layers::Mask mask,
                           engine::TriggerQuery triggers) {
    return collider.InPhysics() && (mask & engine::Layers::Bit(collider.GetGameObject().Layer())) &&
           (triggers == engine::TriggerQuery::Collide || !collider.IsTrigger());
}

bool SphereContact::ShapeTouches(const engine::Collider& collider, const engine::Vec3& centre,
                                 float radius) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        return BoxTouches(*box, centre, radius);
    // Building objects carry boxes only; any other shape is judged by its world box.
    const engine::Bounds bounds = collider.GetBounds();
    return Distance2(centre - bounds.center, bounds.extents) <= radius * radius;
}

bool SphereContact::BoxTouches(const engine::BoxCollider& box, const engine::Vec3& centre,
                               float radius) {
    const PlacedBox placed = Place(box);
    return Distance2(glm::inverse(placed.rotation) * (centre - placed.position),
                     placed.halfExtents) <= radius * radius;
}

// Distance to the centre plus the half diagonal, so it never falls short of the farthest corner. A
// centre 10 away with half extents (2, 3, 6) gives 10 + 7 = 17.
float SphereContact::Reach(const engine::Collider& collider, const engine::Vec3& from) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        const PlacedBox placed = Place(*box);
        return glm::length(placed.position - from) + glm::length(placed.halfExtents);
    }
    const engine::Bounds bounds = collider.GetBounds();
    return glm::length(bounds.center - from) + glm::length(bounds.extents);
}

// A radius of zero is accepted. NaN already fails the comparison with zero, and infinity is caught
// by isfinite.
bool SphereContact::Valid(const engine::Vec3& centre, float radius) {
    return engine::IsFinite(centre) && radius >= 0 && std::isfinite(radius);
}

}  // namespace game
