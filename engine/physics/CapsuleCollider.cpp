/*
 * Turns a radius and a total height into a Bullet capsule, keeping both non-negative however they
 * are set. Setters announce the change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/assets/FieldReader.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace engine {

void CapsuleCollider::Configure(const FieldReader& fields) {
    Collider::Configure(fields);
    if (fields.Read("radius", radius)) radius = std::abs(radius);
    if (fields.Read("height", height)) height = std::abs(height);
}

void CapsuleCollider::SetRadius(float value) {
    radius = std::abs(value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = std::abs(value);
    ShapeChanged();
}

ColliderShape CapsuleCollider::Build(float radius, float height, const Vec3& center,
                                     const Vec3& scale) {
    ColliderShape built;
    built.kind = ShapeKind::Capsule;
    // The cross-section stays round, so the wider of the two horizontal scales decides the radius.
    built.radius = std::max(radius * std::max(scale.x, scale.z), 1e-4f);
    // A capsule never gets shorter than its two caps.
    built.halfHeight = std::max(height * scale.y * 0.5f - built.radius, 0.0f);
    // Bullet wants the length between the cap centres, not the total: radius 0.5 and height 2 at
    // scale 1 give halfHeight 0.5 and a length of 1.
    built.shape = std::make_unique<btCapsuleShape>(built.radius, built.halfHeight * 2);
    built.offset = center * scale;
    return built;
}

ColliderShape CapsuleCollider::BuildShape(const Vec3& scale) const {
    return Build(radius, height, Center(), scale);
}

}  // namespace engine
