#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,    // applied over the next fixed step (mass × acceleration)
    Impulse,  // applied at once (mass × velocity change)
};

// A simulated body made of the colliders at and below its object (see Collider's body rule).
// The physics writes its pose to the object each fixed step; moving the object teleports it.
// A body without colliders is not simulated.
class Rigidbody : public Component {
public:
    float Mass() const { return mass; }
    void SetMass(float value);
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value) { useGravity = value; }

    Vec3 Velocity() const { return velocity; }
    void SetVelocity(const Vec3& value);
    Vec3 AngularVelocity() const { return angularVelocity; }

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, weakening linearly to nothing at `radius` (a radius
    // of 0 or less reaches everywhere at full force); the push is aimed as if from `upwards`
    // below the position, so that bodies lift. Bodies beyond the radius are untouched.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

    bool InPhysics() const { return inPhysics; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RigidDynamics;

    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    bool inPhysics = false;
    bool velocitySet = false;
    bool settingsChanged = true;
    Vec3 velocity{0};
    Vec3 angularVelocity{0};
    Vec3 pendingForce{0};
    Vec3 pendingImpulse{0};
    PhysicsWorld* physics = nullptr;
};

}  // namespace engine
