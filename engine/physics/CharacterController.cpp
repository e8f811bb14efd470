/*
 * Moves a capsule through the scene by shape sweeps instead of forces. Move first pushes the
 * capsule out of overlaps, then lets Attempt lift it, slide it across and lower it, and tries
 * again without the step if the landing is unsuitable. The helpers are const and work on a trial
 * position; only Move writes the transform and the grounded, flags and velocity state. Grounded
 * carries over from one move to the next, since it decides whether the next one may step.
 */
#include "engine/physics/CharacterController.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <glm/geometric.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
constexpr float kContactOffset = 0.01f;  // gap kept between the capsule and what it touches
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
}  // namespace

void CharacterController::Configure(const FieldReader& fields) {
    Collider::Configure(fields);
    float value = 0;
    if (fields.Read("height", value)) height = std::abs(value);
    if (fields.Read("radius", value)) radius = std::abs(value);
    if (fields.Read("stepOffset", value)) SetStepOffset(value);
    if (fields.Read("slopeLimit", value)) SetSlopeLimit(value);
}

void CharacterController::SetHeight(float value) {
    if (!std::isfinite(value)) return;
    height = std::abs(value);
    ShapeChanged();
}

void CharacterController::SetRadius(float value) {
    if (!std::isfinite(value)) return;
    radius = std::abs(value);
    ShapeChanged();
}

void CharacterController::SetStepOffset(float value) {
    // No ShapeChanged here: the step height is not part of the capsule and is read afresh by each
    // Move.
    if (std::isfinite(value)) stepOffset = std::max(value, 0.0f);
}

void CharacterController::SetSlopeLimit(float degrees) {
    // Within 0 to 90 degrees the cosine falls steadily from 1 to 0, so a face is walkable when its
    // normal's y is at least that cosine.
    if (std::isfinite(degrees)) slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
}

ColliderShape CharacterController::BuildShape(const Vec3& scale) const {
    return CapsuleCollider::Build(radius, height, Center(), scale);
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // The next Move after switching on again starts ungrounded, so it takes no step.
    grounded = false;
    flags = CollidedNone;
    velocity = Vec3(0);
}

// The one filter behind the sweeps, the ground ray and the overlap test, so that they agree on
// what is solid.
bool CharacterController::Blocks(const Collider& other) const {
    if (other.IsTrigger()) return false;
    const GameObject& self = GetGameObject();
    const GameObject& object = other.GetGameObject();
    if (&object == &self || object.GetTransform().IsChildOf(self)) return false;
    return Physics()->Matrix().Collide(self.Layer(), object.Layer());
}

// Needs a proxy, which Move checks for. The capsule keeps its rotation along the way, and the
// returned distance is in world units.
CharacterController::Hit CharacterController::Sweep(const Vec3& from, const Vec3& motion) const {
    const float length = glm::length(motion);
    if (length < 1e-7f) return {};
    const ColliderProxy& proxy = *Proxy();
    const btVector3 start = ToBt(from), end = ToBt(from + motion);

    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const CharacterController& self, const btVector3& start, const btVector3& end)
            : ClosestConvexResultCallback(start, end), self(self), direction(end - start) {}
        bool needsCollision(btBroadphaseProxy* handle) const override {
            auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
            return self.Blocks(*ProxyOf(object)->collider);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            // Returning the old fraction leaves the result untouched, so the sweep goes on to find
            // a surface that does oppose the motion. Without this, a wall already touched would
            // hold the capsule when it moves away.
            const btVector3 normal =
                normalInWorldSpace ? result.m_hitNormalLocal
                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                         result.m_hitNormalLocal;
            // Surfaces the capsule moves away from or along do not stop it.
            if (normal.dot(direction) >= 0) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        const CharacterController& self;
        btVector3 direction;
    } callback(*this, start, end);

    const btQuaternion rotation = ToBt(proxy.rotation);
    Physics()->scene->Bullet().convexSweepTest(
        static_cast<const btConvexShape*>(proxy.shape.shape.get()), btTransform(rotation, start),
        btTransform(rotation, end), callback);
    if (!callback.hasHit()) return {};
    return {true, callback.m_closestHitFraction * length,
            ToVec3(callback.m_hitNormalWorld.normalized()), ToVec3(callback.m_hitPointWorld)};
}

Vec3 CharacterController::SurfaceNormal(const Hit& hit, const Vec3& centre) const {
    // A capsule resting on an edge gets the edge's slanted normal; the surface just beyond the
    // contact tells a stair's top (walkable) from a slope.
    Vec3 away = hit.point - centre;
    away.y = 0;
    // A contact straight above or below the centre has no outward direction to probe, so its own
    // normal stands.
    if (glm::length(away) < 1e-5f) return hit.normal;
    // The ray starts 0.02 beyond the contact and runs from 0.05 above it to 0.05 below; if it
    // meets nothing, the sweep's normal is used.
    const Vec3 from = hit.point + glm::normalize(away) * 0.02f + Vec3(0, 0.05f, 0);
    const btVector3 start = ToBt(from), end = ToBt(from - Vec3(0, 0.1f, 0));
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const CharacterController& self, const btVector3& start, const btVector3& end)
            : ClosestRayResultCallback(start, end), self(self) {}
        bool needsCollision(btBroadphaseProxy* handle) const override {
            auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
            return self.Blocks(*ProxyOf(object)->collider);
        }
        const CharacterController& self;
    } callback(*this, start, end);
    Physics()->scene->Bullet().rayTest(start, end, callback);
    return callback.hasHit() ? ToVec3(callback.m_hitNormalWorld.normalized()) : hit.normal;
}

Vec3 CharacterController::Depenetrate(Vec3 position) const {
    const ColliderProxy& proxy = *Proxy();
    CollisionScene& scene = *Physics()->scene;
    // A temporary object borrows the capsule's shape, so trial positions never disturb the proxy.
    btCollisionObject probe;
    probe.setCollisionShape(proxy.shape.shape.get());
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        probe.setWorldTransform(ToBt(position, proxy.rotation));
        btVector3 min, max;
        proxy.shape.shape->getAabb(probe.getWorldTransform(), min, max);

        struct Deepest : btCollisionWorld::ContactResultCallback {
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                // Bullet reports overlap as a negative distance; starting from 0, only real
                // overlaps count and the deepest wins.
                if (point.getDistance() < depth) {
                    depth = point.getDistance();
                    // The normal lies on B and points to A; push the probe out either way.
                    push = a->getCollisionObject() == probe ? point.m_normalWorldOnB
                                                            : -point.m_normalWorldOnB;
                }
                return 0;
            }
            const btCollisionObject* probe = nullptr;
            float depth = 0;
            btVector3 push{0, 0, 0};
        } deepest;
        deepest.probe = &probe;
        scene.ForEachNear(min, max, [&](ColliderProxy& other) {
            if (&other != &proxy && Blocks(*other.collider))
                scene.Bullet().contactPairTest(&probe, &other.object, deepest);
        });
        if (deepest.depth >= 0) break;
        // Each round resolves the deepest overlap only, as one push may cause or cure others. A
        // depth of -0.03 moves the capsule by 0.04, leaving the 0.01 gap.
        position += ToVec3(deepest.push) * (kContactOffset - deepest.depth);
    }
    return position;
}

// Advances to each obstacle and redirects what is left of the motion along it, for at most
// kSlideIterations rounds; motion still left after that is dropped.
Vec3 CharacterController::Slide(Vec3 position, Vec3 motion, unsigned& touched) const {
    const Vec3 wanted = motion;
    const float walkable = std::cos(glm::radians(slopeLimit));
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-6f) break;
        const Hit hit = Sweep(position, motion);
        if (!hit.hit) {
            position += motion;
            break;
        }
        const Vec3 direction = motion / length;
        // Stops short by the gap: a hit at 0.5 allows 0.49, and one nearer than 0.01 allows no
        // travel rather than a step back.
        const float travel = std::max(hit.distance - kContactOffset, 0.0f);
        position += direction * travel;
        Vec3 normal = hit.normal;
        // Only a walkable face is followed; an edge (whose contact normal is not the normal of
        // the face beyond it) is a wall, or the capsule would ride up ledges above its step.
        if (normal.y < walkable || glm::dot(SurfaceNormal(hit, position), normal) < 0.99f) {
            // Walls and steep slopes stop the capsule; it slides along them without climbing.
            touched |= CollidedSides;
            // With a level normal the projection below cannot turn sideways motion into a climb. A
            // normal that was purely vertical leaves no direction to slide in, so the move ends.
            normal.y = 0;
            if (glm::length(normal) < 1e-4f) break;
            normal = glm::normalize(normal);
        }
        Vec3 remaining = direction * (length - travel);
        // Takes out the part going into the surface: a remainder of (1, 0, 1) against normal (-1,
        // 0, 0) becomes (0, 0, 1).
        remaining -= normal * glm::dot(remaining, normal);
        // In a corner the redirected motion may point back against the request; stopping there
        // avoids jitter between the walls.
        if (glm::dot(remaining, wanted) <= 0) break;
        motion = remaining;
    }
    return position;
}

Vec3 CharacterController::Attempt(const Vec3& from, const Vec3& motion, float step,
                                  unsigned& touched, Ground& ground) const {
    Vec3 position = from;
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    // Up by the rise of the move plus the step height, across, then down again.
    float risen = 0;
    if (up + step > 0) {
        const Hit hit = Sweep(position, Vec3(0, up + step, 0));
        risen = hit.hit ? std::max(hit.distance - kContactOffset, 0.0f) : up + step;
        // Only a cut in the requested rise counts as touching above; a ceiling that merely
        // shortens the step lift does not.
        if (up > 0 && risen < up - 1e-5f) touched |= CollidedAbove;
        position.y += risen;
    }
    position = Slide(position, Vec3(motion.x, 0, motion.z), touched);
    // Takes back the step lift but keeps the requested rise: up 0.2 with step 0.3 rises 0.5 and
    // falls 0.3. When this is 0, nothing below is tested and CollidedBelow stays unset.
    const float fall = std::max(risen - up, 0.0f) + down;
    if (fall > 0) {
        const Hit hit = Sweep(position, Vec3(0, -fall, 0));
        if (hit.hit) {
            position.y -= std::max(hit.distance - kContactOffset, 0.0f);
            touched |= CollidedBelow;
            ground = {SurfaceNormal(hit, position), hit.point};
        } else {
            position.y -= fall;
        }
    }
    return position;
}

unsigned CharacterController::Move(const Vec3& motion) {
    if (!Proxy() || !IsFinite(motion)) return CollidedNone;
    PhysicsWorld& physics = *Physics();
    // Brings the proxy up to date with transforms changed since the last sync, because the sweeps
    // start from its position.
    physics.SyncTransforms();
    const Vec3 start = Proxy()->position;
    const Vec3 from = Depenetrate(start);
    const bool across = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    // Stepping needs ground from the previous move and some horizontal motion, so a jump or a fall
    // gets no extra lift.
    const float step = across && grounded ? stepOffset : 0.0f;

    unsigned touched = CollidedNone;
    Ground ground;
    Vec3 end = Attempt(from, motion, step, touched, ground);
    // A step is not taken when it lands on a slope too steep to walk, or hangs the capsule on an
    // edge higher than the step offset above its feet.
    const float walkable = std::cos(glm::radians(slopeLimit));
    // The capsule's lowest point: centre height 1 with halfHeight 0.5 and radius 0.5 puts the feet
    // at 0.
    const float feet = from.y - Proxy()->shape.halfHeight - Proxy()->shape.radius;
    if (step > 0 && (touched & CollidedBelow) && end.y > from.y + 1e-4f &&
        (ground.normal.y < walkable || ground.point.y > feet + step + kContactOffset)) {
        // The rejected attempt's contacts must not leak into the result, so the flags start over
        // along with the path.
        touched = CollidedNone;
        end = Attempt(from, motion, 0, touched, ground);
    }

    // Measured from before the push out of overlaps, so that correction reaches the transform and
    // the velocity too.
    const Vec3 moved = end - start;
    Transform& transform = GetTransform();
    // Applied as a difference, because the proxy's position is that of the capsule, which may be
    // offset from the object's origin.
    transform.SetPosition(transform.Position() + moved);
    // Synced again so that later queries, and the next controller to move, meet the capsule at its
    // new place.
    physics.SyncTransforms();
    flags = touched;
    grounded = (touched & CollidedBelow) != 0;
    const double dt = GetWorld().GetClock().DeltaTime();
    velocity = dt > 0 ? moved / static_cast<float>(dt) : Vec3(0);
    return flags;
}

}  // namespace engine
