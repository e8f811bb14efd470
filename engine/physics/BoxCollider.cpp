#include "engine/physics/BoxCollider.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/assets/FieldReader.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ColliderShape.hpp"

namespace engine {

void BoxCollider::Configure(const FieldReader& fields) {
    Collider::Configure(fields);
    fields.Read("size", size);
}

void BoxCollider::SetSize(const Vec3& value) {
    size = glm::abs(value);
    ShapeChanged();
}

ColliderShape BoxCollider::BuildShape(const Vec3& scale) const {
    ColliderShape built;
    built.kind = ShapeKind::Box;
    built.halfExtents = glm::max(size * scale * 0.5f, Vec3(1e-4f));
    built.shape = std::make_unique<btBoxShape>(ToBt(built.halfExtents));
    built.offset = Center() * scale;
    return built;
}

}  // namespace engine
