/*
 * Builds a box from full edge lengths, scaled and then halved: size 2 at scale 3 gives a half
 * extent of 3. The 1e-4 floor keeps a flat box from having zero thickness.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/assets/FieldReader.hpp"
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
    ColliderShape built = BoxShape(glm::max(size * scale * 0.5f, Vec3(1e-4f)));
    built.offset = Center() * scale;
    return built;
}

}  // namespace engine
