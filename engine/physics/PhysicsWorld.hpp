#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class CharacterController;
class Collider;
class CollisionScene;
class RigidDynamics;
class Rigidbody;
class TriggerTracker;
class World;
struct ColliderProxy;
struct ColliderShape;

// The physics of one world: its colliders, queries, trigger events and rigid bodies. Made on
// first use through Of(world) and stepped by the world's fixed steps (server and clients alike):
// each step brings moved colliders up to date, advances rigid bodies, re-tests the trigger
// contacts of what moved and delivers enter and exit events.
class PhysicsWorld : public WorldSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    static PhysicsWorld& Of(World& world);

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    CollisionMatrix& Matrix() { return matrix; }
    const CollisionMatrix& Matrix() const { return matrix; }
    Vec3 Gravity() const { return gravity; }
    void SetGravity(const Vec3& value) { gravity = value; }

    // Queries. Masks select the layers of the colliders' objects; a zero or non-finite direction
    // finds nothing. Colliders that a ray starts inside are not hit.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kUnlimited,
                                      Layers::Mask mask = Layers::DefaultRaycast,
                                      TriggerQuery triggers = TriggerQuery::Collide);
    // Every collider on the ray once, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kUnlimited,
                                       Layers::Mask mask = Layers::DefaultRaycast,
                                       TriggerQuery triggers = TriggerQuery::Collide);
    // A sphere swept along the ray; colliders it overlaps at the start are not hit.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kUnlimited,
                                         Layers::Mask mask = Layers::DefaultRaycast,
                                         TriggerQuery triggers = TriggerQuery::Collide);
    // Colliders touching the shape, ordered by object id and then by the order the colliders
    // joined the physics; at most results.size() are written, the count written is returned.
    std::size_t OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                              Layers::Mask mask = Layers::All,
                              TriggerQuery triggers = TriggerQuery::Collide);
    std::size_t OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                           std::span<Collider*> results, Layers::Mask mask = Layers::All,
                           TriggerQuery triggers = TriggerQuery::Collide);
    bool CheckSphere(const Vec3& center, float radius, Layers::Mask mask = Layers::DefaultRaycast,
                     TriggerQuery triggers = TriggerQuery::Collide);

    // Brings colliders up to date with their objects' transforms; queries and steps do it
    // themselves.
    void SyncTransforms();
    std::size_t ColliderCount() const;

    void FixedStep(World& world) override;
    // Brings the frame's moves in, so that a step after a frame without one does not carry two
    // frames of them.
    void AfterFrame(World& world) override;

private:
    friend class Collider;
    friend class CharacterController;
    friend class Rigidbody;

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool deliver);
    void Reshape(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Refresh(ColliderProxy& proxy);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ReattachUnder(GameObject& root);
    std::size_t Overlap(const ColliderShape& shape, const Vec3& center, const Quat& rotation,
                        std::span<Collider*> results, Layers::Mask mask, TriggerQuery triggers);

    // What a moved object brings up to date, kept so that a move needs no component search.
    struct Watched {
        std::vector<ColliderProxy*> proxies;  // in the order they joined
        Rigidbody* body = nullptr;
    };
    void Forget(const GameObject& object, Watched& entry);

    World& world;
    CollisionMatrix matrix;
    Vec3 gravity{0, -9.81f, 0};
    std::uint64_t nextSerial = 1;
    std::unique_ptr<CollisionScene> scene;
    std::unique_ptr<TriggerTracker> triggers;
    std::unique_ptr<RigidDynamics> dynamics;
    std::unordered_map<const GameObject*, Watched> watched;
    std::vector<GameObject*> movedObjects;  // kept across steps for SyncTransforms
};

}  // namespace engine
