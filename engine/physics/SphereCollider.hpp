#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

// A sphere around the collider's centre; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
public:
    // Authored fields: those of Collider and "radius".
    void Configure(const FieldReader& fields) override;
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    ColliderShape BuildShape(const Vec3& scale) const override;

private:
    float radius = 0.5f;
};

}  // namespace engine
