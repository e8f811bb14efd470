/*
 * Turns an authored or set radius and the object's scale into a sphere shape, keeping the stored
 * radius non-negative.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace engine {

void SphereCollider::Configure(const FieldReader& fields) {
    Collider::Configure(fields);
    if (fields.Read("radius", radius)) radius = std::abs(radius);
}

void SphereCollider::SetRadius(float value) {
    radius = std::abs(value);
    ShapeChanged();
}

ColliderShape SphereCollider::BuildShape(const Vec3& scale) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero scale from making an empty
    // sphere.
    ColliderShape built =
        SphereShape(std::max(radius * std::max({scale.x, scale.y, scale.z}), 1e-4f));
    built.offset = Center() * scale;
    return built;
}

}  // namespace engine
