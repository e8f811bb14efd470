#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

// An upright capsule (along the object's y axis) of total `Height`, caps included.
class CapsuleCollider : public Collider {
public:
    // Authored fields: those of Collider and "radius", "height".
    void Configure(const FieldReader& fields) override;
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);

    // The capsule's Bullet shape and dimensions; shared with the character controller.
    static ColliderShape Build(float radius, float height, const Vec3& center, const Vec3& scale);

protected:
    ColliderShape BuildShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
    float height = 2;
};

}  // namespace engine
