#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

// What a character controller's last move touched.
enum CollisionFlags : unsigned {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

// An upright capsule moved by the game rather than by forces: Move sweeps it through the solid
// colliders that its layer meets, sliding along what it hits, climbing steps up to `StepOffset`
// and slopes up to `SlopeLimit`. It never collides with colliders on its own object or below it.
// Switched off, it leaves the physics, so the game may put the object anywhere (a teleport).
class CharacterController : public Collider {
public:
    // Authored fields: those of Collider and "height", "radius", "stepOffset", "slopeLimit".
    void Configure(const FieldReader& fields) override;
    float Height() const { return height; }
    void SetHeight(float value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value);
    float SlopeLimit() const { return slopeLimit; }  // degrees
    void SetSlopeLimit(float degrees);

    // Moves by `motion` (world units) and returns what the move touched. Does nothing while the
    // controller is off.
    unsigned Move(const Vec3& motion);
    bool IsGrounded() const { return grounded; }
    unsigned Flags() const { return flags; }
    Vec3 Velocity() const { return velocity; }

protected:
    ColliderShape BuildShape(const Vec3& scale) const override;
    void OnDisable() override;

private:
    struct Hit {
        bool hit = false;
        float distance = 0;
        Vec3 normal{0};
        Vec3 point{0};
    };

    Hit Sweep(const Vec3& from, const Vec3& motion) const;
    Vec3 Slide(Vec3 position, Vec3 motion, unsigned& touched) const;
    Vec3 Depenetrate(Vec3 position) const;
    Vec3 SurfaceNormal(const Hit& hit, const Vec3& centre) const;
    struct Ground {
        Vec3 normal{0, 1, 0};
        Vec3 point{0};
    };
    Vec3 Attempt(const Vec3& from, const Vec3& motion, float step, unsigned& touched,
                 Ground& ground) const;
    bool Blocks(const Collider& other) const;

    float height = 2;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;
    bool grounded = false;
    unsigned flags = CollidedNone;
    Vec3 velocity{0};
};

}  // namespace engine
