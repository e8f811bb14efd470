/*
 * Simulates rigid bodies in a Bullet world of its own, apart from the scene that serves queries
 * and triggers. The colliders of a body are joined into one compound shape, which is rebuilt at
 * the next step once something marks it dirty. Colliders without a body enter as static mirrors,
 * only while a moving body is near. Step rebuilds, hands over velocities and forces, refreshes the
 * mirrors, simulates, and writes velocities and poses back to the owners.
 */
#include "engine/physics/RigidDynamics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {
constexpr float kMirrorMargin = 0.5f;

btTransform PoseOf(const GameObject& object) {
    const Transform& transform = object.GetTransform();
    return ToBt(transform.Position(), transform.Rotation());
}

// Positions may differ by less than 0.0001, the root of 1e-8. A quaternion and its negative are
// the same rotation, so a dot product of -1 must count as equal; the inner absolute value sees to
// that.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-6f;
}
}  // namespace

// Entry i of partPoses belongs to entry i of parts whenever dirty is false. The Bullet body points
// at the compound and is declared after it, so it is destroyed first.
struct RigidDynamics::Body {
    Rigidbody* owner;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;  // exists (and is in the world) while it has parts
    std::vector<const ColliderProxy*> parts;
    std::vector<btTransform> partPoses;  // relative to the body
    bool dirty = true;
};

// Installing a filter replaces Bullet's default group and mask test, so it is repeated here before
// the layers are asked. The user index of an object holds its layer.
bool RigidDynamics::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const int layerA = static_cast<btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int layerB = static_cast<btCollisionObject*>(b->m_clientObject)->getUserIndex();
    return matrix->Collide(layerA, layerB);
}

RigidDynamics::RigidDynamics() {
    world.setGravity(btVector3(0, 0, 0));  // per body, each step
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// The Bullet world keeps plain pointers, so bodies and mirrors are taken out before they are
// destroyed.
RigidDynamics::~RigidDynamics() {
    for (auto& body : bodies)
        if (body->body) world.removeRigidBody(body->body.get());
    for (auto& [serial, mirror] : mirrors) world.removeCollisionObject(mirror.object.get());
}

RigidDynamics::Body* RigidDynamics::Find(const Rigidbody& owner) {
    for (auto& body : bodies)
        if (body->owner == &owner) return body.get();
    return nullptr;
}

void RigidDynamics::Add(Rigidbody& owner) {
    if (Find(owner)) return;
    auto body = std::make_unique<Body>();
    body->owner = &owner;
    bodies.push_back(std::move(body));
}

void RigidDynamics::Remove(Rigidbody& owner) {
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [&](const auto& body) { return body->owner == &owner; });
    if (it == bodies.end()) return;
    if ((*it)->body) world.removeRigidBody((*it)->body.get());
    bodies.erase(it);
}

void RigidDynamics::ShapesChanged(Rigidbody& owner) {
    if (Body* body = Find(owner)) body->dirty = true;
}

// After this nothing here points at the proxy or its shape, so the caller may replace or destroy
// both.
void RigidDynamics::Forget(const ColliderProxy& proxy) {
    if (auto it = mirrors.find(proxy.serial); it != mirrors.end()) {
        world.removeCollisionObject(it->second.object.get());
        mirrors.erase(it);
    }
    for (auto& body : bodies) {
        if (std::find(body->parts.begin(), body->parts.end(), &proxy) == body->parts.end())
            continue;
        // The compound holds a plain pointer to the child shape, so the child goes at once and
        // does not wait for the rebuild.
        body->compound->removeChildShape(proxy.shape.shape.get());
        std::erase(body->parts, &proxy);
        // The list of poses no longer matches the parts now; the flag keeps ColliderMoved from
        // reading it before the rebuild.
        body->dirty = true;
    }
}

void RigidDynamics::ColliderMoved(const ColliderProxy& proxy) {
    if (auto it = mirrors.find(proxy.serial); it != mirrors.end()) {
        it->second.object->setWorldTransform(proxy.object.getWorldTransform());
        world.updateSingleAabb(it->second.object.get());
    }
    if (!proxy.body) return;
    Body* body = Find(*proxy.body);
    if (!body || body->dirty) return;
    auto part = std::find(body->parts.begin(), body->parts.end(), &proxy);
    if (part == body->parts.end()) {
        body->dirty = true;
        return;
    }
    // Only the pose relative to the body matters. If a body goes from x = 0 to 5 and its collider
    // from 1 to 6, the offset stays 1 and no rebuild is needed.
    const btTransform relative =
        PoseOf(proxy.body->GetGameObject()).inverse() * proxy.object.getWorldTransform();
    if (!SamePose(relative, body->partPoses[part - body->parts.begin()])) body->dirty = true;
}

void RigidDynamics::ObjectMoved(Rigidbody& owner) {
    Body* body = Find(owner);
    if (!body || !body->body) return;
    const btTransform pose = PoseOf(owner.GetGameObject());
    // Poses the simulation wrote come back through here. Returning early lets a body at rest fall
    // asleep instead of being woken by its own movement.
    if (SamePose(pose, body->body->getWorldTransform())) return;
    body->body->setWorldTransform(pose);
    body->body->setInterpolationWorldTransform(pose);
    body->body->activate(true);
    world.updateSingleAabb(body->body.get());
}

void RigidDynamics::Rebuild(Body& body) {
    body.dirty = false;
    Rigidbody& owner = *body.owner;
    owner.settingsChanged = false;
    // The body is out of the Bullet world while its shape, mass and flags change, and is added
    // again at the end.
    if (body.body) world.removeRigidBody(body.body.get());
    const btTransform pose = PoseOf(owner.GetGameObject());
    const btTransform inverse = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    body.parts.clear();
    body.partPoses.clear();
    for (Collider* collider : owner.GetGameObject().GetComponentsInChildren<Collider>()) {
        const ColliderProxy* proxy = collider->proxy;
        // The search also finds colliders below a nested body, which belong to that body's
        // compound.
        if (!proxy || proxy->body != &owner) continue;
        // Bullet takes the origin of a body as its centre of mass, so the mass is centred on the
        // object's position wherever the colliders sit.
        const btTransform relative = inverse * proxy->object.getWorldTransform();
        compound->addChildShape(relative, proxy->shape.shape.get());
        body.parts.push_back(proxy);
        body.partPoses.push_back(relative);
    }
    if (body.parts.empty()) {
        body.body.reset();
        body.compound.reset();
        return;
    }
    // Bullet treats a mass of zero as immovable, so contacts cannot push a kinematic body.
    const float mass = owner.kinematic ? 0 : owner.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) compound->calculateLocalInertia(mass, inertia);
    // A body that already exists is kept, and with it its current velocities. Only a new one
    // starts from the owner's velocity.
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = pose;
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setLinearVelocity(ToBt(owner.velocity));
    } else {
        body.body->setCollisionShape(compound.get());
        body.body->setMassProps(mass, inertia);
        body.body->updateInertiaTensor();
        body.body->setWorldTransform(pose);
    }
    // The old compound is freed here, which is possible only because the body already points at
    // the new one.
    body.compound = std::move(compound);
    int flags = body.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (owner.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.body->setCollisionFlags(flags);
    body.body->forceActivationState(owner.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Flags and layer must be set before the body is added: Bullet picks its filter group from the
    // kinematic flag, and adding can already ask the layer filter about pairs.
    body.body->setUserIndex(owner.GetGameObject().Layer());
    world.addRigidBody(body.body.get());
}

void RigidDynamics::MirrorNear(Body& body, CollisionScene& scene, const CollisionMatrix& matrix) {
    btVector3 min, max;
    body.body->getAabb(min, max);
    // The box grows with speed so that obstacles are present before the body gets to them: at
    // speed 10 the reach is 0.5 + 1.0 = 1.5 on each side.
    const btVector3 reach =
        btVector3(1, 1, 1) * (kMirrorMargin + body.body->getLinearVelocity().length() * 0.1f);
    const int layer = body.owner->GetGameObject().Layer();
    scene.ForEachNear(min - reach, max + reach, [&](ColliderProxy& proxy) {
        // Colliders with a body are already in its compound, and triggers must not stop anything.
        if (proxy.body || proxy.collider->IsTrigger()) return;
        const int otherLayer = proxy.collider->GetGameObject().Layer();
        if (!matrix.Collide(layer, otherLayer)) return;
        // Mirrors are shared by serial, so a wall near two bodies is added once.
        auto [it, made] = mirrors.try_emplace(proxy.serial);
        Mirror& mirror = it->second;
        if (made) {
            mirror.proxy = &proxy;
            mirror.object = std::make_unique<btCollisionObject>();
            mirror.object->setCollisionShape(proxy.shape.shape.get());
            mirror.object->setWorldTransform(proxy.object.getWorldTransform());
            mirror.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(
                mirror.object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        mirror.object->setUserIndex(otherLayer);
        mirror.usedStep = steps;
    });
}

void RigidDynamics::Step(float dt, const Vec3& gravity, CollisionScene& scene,
                         const CollisionMatrix& matrix) {
    ++steps;
    // Rebuilding adds bodies, which can call the filter, so the matrix has to be in place first.
    filter.matrix = &matrix;
    for (auto& body : bodies)
        if (body->dirty || body->owner->settingsChanged) Rebuild(*body);
    for (auto& body : bodies) {
        if (!body->body) continue;
        Rigidbody& owner = *body->owner;
        btRigidBody& rigid = *body->body;
        rigid.setUserIndex(owner.GetGameObject().Layer());
        // Adding a body gives it the world's gravity, which is zero, so its own is set after the
        // rebuilds.
        rigid.setGravity(owner.useGravity && !owner.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        if (owner.velocitySet) {
            rigid.setLinearVelocity(ToBt(owner.velocity));
            rigid.activate(true);
        }
        // A force acts over the step, an impulse at once. For mass 2 and a step of 0.02, a force
        // of 10 adds 0.1 to the speed and an impulse of 10 adds 5.
        if (owner.pendingForce != Vec3(0)) {
            rigid.applyCentralForce(ToBt(owner.pendingForce));
            rigid.activate(true);
        }
        if (owner.pendingImpulse != Vec3(0)) {
            rigid.applyCentralImpulse(ToBt(owner.pendingImpulse));
            rigid.activate(true);
        }
        // Requests are used up by one step. Those of a body without parts were skipped above and
        // wait until it has some.
        owner.velocitySet = false;
        owner.pendingForce = owner.pendingImpulse = Vec3(0);
        MirrorNear(*body, scene, matrix);
    }
    // A mirror no body asked for in this step still carries an older step number and is dropped.
    for (auto it = mirrors.begin(); it != mirrors.end();) {
        if (it->second.usedStep == steps) {
            ++it;
            continue;
        }
        world.removeCollisionObject(it->second.object.get());
        it = mirrors.erase(it);
    }
    // With zero substeps Bullet advances once by exactly dt, without splitting or saving up time.
    world.stepSimulation(dt, 0);
    for (auto& body : bodies) {
        if (!body->body) continue;
        Rigidbody& owner = *body->owner;
        const btRigidBody& rigid = *body->body;
        owner.velocity = ToVec3(rigid.getLinearVelocity());
        owner.angularVelocity = ToVec3(rigid.getAngularVelocity());
        // A kinematic body follows its object, not the other way round, and a sleeping one has not
        // moved. Skipping both avoids needless transform changes for the next sync.
        if (owner.kinematic || !rigid.isActive()) continue;
        const btTransform& pose = rigid.getWorldTransform();
        owner.GetTransform().SetPositionAndRotation(ToVec3(pose.getOrigin()),
                                                    ToQuat(pose.getRotation()));
    }
}

}  // namespace engine
