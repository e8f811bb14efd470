#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

// A box of `Size` (full edge lengths, before the object's scale) around the collider's centre.
class BoxCollider : public Collider {
public:
    // Authored fields: those of Collider and "size".
    void Configure(const FieldReader& fields) override;
    Vec3 Size() const { return size; }
    void SetSize(const Vec3& value);

protected:
    ColliderShape BuildShape(const Vec3& scale) const override;

private:
    Vec3 size{1};
};

}  // namespace engine
