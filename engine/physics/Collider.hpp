#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Bounds.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;
struct ColliderShape;

// A collision shape on an object. It is in its world's physics while it is enabled and its object
// is active, and follows its object's transform (moves, re-parenting, teleports, scale).
//
// Body rule: colliders under a Rigidbody act as one body, owned by the nearest object at or above
// the collider that carries an enabled Rigidbody; without one, the collider's own object owns it.
// Trigger contacts never pair two colliders of one body. Trigger events go to every component of
// each collider's own object; ray hits name the body's owner as their object.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    // Shape centre in the object's frame (before scale).
    Vec3 Center() const { return center; }
    void SetCenter(const Vec3& value);

    // World-space bounds of the shape; empty at the object's position while not in the physics.
    Bounds GetBounds() const;
    bool InPhysics() const { return proxy != nullptr; }

    // Authored fields: "isTrigger", "center".
    void Configure(const FieldReader& fields) override;

    Rigidbody* AttachedRigidbody() const;
    // The object that owns this collider's body (see the body rule above).
    GameObject& AttachedObject() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Builds the shape at the object's world scale.
    virtual ColliderShape BuildShape(const Vec3& scale) const = 0;
    // Subclasses call this when a dimension changes.
    void ShapeChanged();
    ColliderProxy* Proxy() const { return proxy; }
    PhysicsWorld* Physics() const { return physics; }

private:
    friend class PhysicsWorld;
    friend class CollisionScene;
    friend class RigidDynamics;

    bool trigger = false;
    Vec3 center{0};
    PhysicsWorld* physics = nullptr;
    ColliderProxy* proxy = nullptr;  // set while in the physics
    std::uint64_t serial = 0;        // registration order in its world, for stable results
};

}  // namespace engine
