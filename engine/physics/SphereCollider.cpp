#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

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
    ColliderShape built;
    built.kind = ShapeKind::Sphere;
    built.radius = std::max(radius * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    built.shape = std::make_unique<btSphereShape>(built.radius);
    built.offset = Center() * scale;
    return built;
}

}  // namespace engine
