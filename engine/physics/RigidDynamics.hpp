#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/Math.hpp"

namespace engine {

class CollisionMatrix;
class CollisionScene;
class Rigidbody;
struct ColliderProxy;

// Rigid bodies, simulated in a dynamics world of their own. The colliders near each body are
// mirrored into it step by step (sharing their shapes), so that the world's many still colliders
// cost nothing while no body is near them.
class RigidDynamics {
public:
    RigidDynamics();
    ~RigidDynamics();
    RigidDynamics(const RigidDynamics&) = delete;
    RigidDynamics& operator=(const RigidDynamics&) = delete;

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    bool Empty() const { return bodies.empty(); }

    // A collider of `body` joined, left or changed shape: its compound is rebuilt before the step.
    void ShapesChanged(Rigidbody& body);
    // The proxy leaves the physics or its shape is about to be rebuilt: nothing may keep it.
    void Forget(const ColliderProxy& proxy);
    // A collider moved: its mirror follows; a body's collider that moved within it reshapes it.
    void ColliderMoved(const ColliderProxy& proxy);
    // The body's object was moved by the game: the body is put there.
    void ObjectMoved(Rigidbody& body);

    void Step(float dt, const Vec3& gravity, CollisionScene& scene, const CollisionMatrix& matrix);

private:
    struct Body;
    struct Mirror {
        const ColliderProxy* proxy;
        std::unique_ptr<btCollisionObject> object;
        std::uint64_t usedStep;
    };
    struct LayerFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
        const CollisionMatrix* matrix = nullptr;
    };

    Body* Find(const Rigidbody& body);
    void Rebuild(Body& body);
    void MirrorNear(Body& body, CollisionScene& scene, const CollisionMatrix& matrix);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::vector<std::unique_ptr<Body>> bodies;
    std::map<std::uint64_t, Mirror> mirrors;  // by collider serial
    std::uint64_t steps = 0;
};

}  // namespace engine
