// Ray casts, sweeps and overlaps of PhysicsWorld.
#include <algorithm>
#include <cmath>
#include <map>

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ColliderProxy.hpp"
#include "engine/physics/CollisionScene.hpp"
#include "engine/physics/Narrowphase.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
// Rays longer than this are cut here (the broadphase needs an end point).
constexpr float kFarthest = 1e6f;

// Layer and trigger flag are read from the live collider rather than from the copies in the proxy,
// so a query goes by their current values.
bool Accepts(const ColliderProxy& proxy, Layers::Mask mask, TriggerQuery triggers) {
    if (!(mask & Layers::Bit(proxy.collider->GetGameObject().Layer()))) return false;
    return triggers == TriggerQuery::Collide || !proxy.collider->IsTrigger();
}

// Bullet's ray and sweep callbacks only have the broadphase handle; its client object leads back
// to the proxy. Refusing here spares the exact test against that collider.
bool Accepts(const btBroadphaseProxy* handle, Layers::Mask mask, TriggerQuery triggers) {
    return Accepts(*ProxyOf(static_cast<const btCollisionObject*>(handle->m_clientObject)), mask,
                   triggers);
}

// A point shape for "does the ray start inside this collider".
bool StartsInside(ColliderProxy& proxy, const Vec3& point, btCollisionWorld& world) {
    if (proxy.shape.kind == ShapeKind::HeightField) return false;  // rays from below pass
    // The dot describes a sphere of radius 0 for the closed-form tests, while the object carries
    // the matching Bullet shape for the other paths. Touching counts as overlap, so a point
    // exactly on the surface is inside as well.
    ColliderShape dot;
    dot.kind = ShapeKind::Sphere;
    dot.radius = 0;
    btSphereShape sphere(0);
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(ToBt(point, Identity()));
    return ShapesOverlap({dot, object, point, Identity()}, Placed(proxy), world);
}

// Direction has unit length and length lies above 0 and at most at kFarthest, which lets a hit
// fraction times length be used as a world distance.
struct Ray {
    Vec3 origin;
    Vec3 direction;
    float length;
};

std::optional<Ray> MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    // Written as a negated comparison so that a NaN distance fails too. An infinite distance
    // passes and is cut to kFarthest below.
    if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0)) return std::nullopt;
    const float norm = glm::length(direction);
    // Too short a direction cannot be divided by its length. A direction of (0, 0, 5) has norm 5
    // and becomes (0, 0, 1), so its size does not stretch the ray.
    if (!(norm > 1e-12f)) return std::nullopt;
    return Ray{origin, direction / norm, std::min(maxDistance, kFarthest)};
}

// The object reported is the one the collider is attached to, which need not be the one that
// carries the collider.
RaycastHit MakeHit(ColliderProxy& proxy, const Vec3& point, const Vec3& normal, float distance) {
    return {point, normal, distance, proxy.collider, &proxy.collider->AttachedObject()};
}

// Collects the nearest hit of every collider on the ray.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const Ray& ray, Layers::Mask mask, TriggerQuery triggers, bool closestOnly,
                 btCollisionWorld& world)
        : ray(ray), mask(mask), triggers(triggers), closestOnly(closestOnly), world(world) {
        // Triangles met from behind are not reported. Together with the height field case in
        // StartsInside this lets a ray from under the ground leave it and still hit the ground
        // from above.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Replaces Bullet's own group and mask test, so the layer mask and the trigger choice alone
    // decide what is tested.
    bool needsCollision(btBroadphaseProxy* handle) const override {
        return Accepts(handle, mask, triggers);
    }

    // The value returned is the fraction beyond which Bullet may skip further hits, so it controls
    // how much of the ray is still searched.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        ColliderProxy& proxy = *ProxyOf(result.m_collisionObject);
        // Returning the unchanged fraction drops this hit without shortening the ray, so that
        // colliders behind the one it starts in can still be found.
        if (StartsInside(proxy, ray.origin, world)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        const float fraction = result.m_hitFraction;
        // A height field can report several triangles for one ray. The first makes the entry and a
        // nearer one replaces it: fractions 0.6 and then 0.4 leave 0.4, with the normal that
        // belongs to it.
        auto [it, made] = hits.try_emplace(&proxy, fraction, ToVec3(normal.normalized()));
        if (!made && fraction < it->second.first)
            it->second = {fraction, ToVec3(normal.normalized())};
        m_collisionObject = result.m_collisionObject;
        // Shortening the ray saves work when one hit is wanted. For all hits the fraction must
        // stay at 1, or colliders behind the first would be lost.
        if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, fraction);
        return m_closestHitFraction;
    }

    // Even a closest-only cast can hold several entries, since a far collider may be reported
    // before a near one; the sort puts the nearest in front for Raycast.
    std::vector<RaycastHit> Hits() const {
        std::vector<std::pair<std::uint64_t, RaycastHit>> sorted;
        for (const auto& [proxy, hit] : hits) {
            // With a length of 40, a fraction of 0.25 gives a distance of 10 and a point 10 units
            // along the ray.
            const float distance = hit.first * ray.length;
            sorted.push_back({proxy->serial, MakeHit(*proxy, ray.origin + ray.direction * distance,
                                                     hit.second, distance)});
        }
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            // The map is ordered by address, which differs between runs. Equal distances are
            // therefore settled by serial, the order in which the colliders first joined.
            if (a.second.distance != b.second.distance)
                return a.second.distance < b.second.distance;
            return a.first < b.first;
        });
        std::vector<RaycastHit> result;
        for (auto& [serial, hit] : sorted) result.push_back(hit);
        return result;
    }

    Ray ray;
    Layers::Mask mask;
    TriggerQuery triggers;
    bool closestOnly;
    btCollisionWorld& world;
    // Fraction and world normal of the nearest hit so far; the proxy as key keeps a collider from
    // appearing twice.
    std::map<ColliderProxy*, std::pair<float, Vec3>> hits;
};

std::vector<RaycastHit> CastRay(const Ray& ray, Layers::Mask mask, TriggerQuery triggers,
                                bool closestOnly, btCollisionWorld& world) {
    RayCollector collector(ray, mask, triggers, closestOnly, world);
    world.rayTest(ToBt(ray.origin), ToBt(ray.origin + ray.direction * ray.length), collector);
    return collector.Hits();
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, Layers::Mask mask,
                                                TriggerQuery triggerQuery) {
    // Moves made since the last step must reach the scene first, or the ray would test colliders
    // at their old places.
    SyncTransforms();
    const auto ray = MakeRay(origin, direction, maxDistance);
    if (!ray) return std::nullopt;
    auto hits = CastRay(*ray, mask, triggerQuery, true, scene->Bullet());
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, Layers::Mask mask,
                                                 TriggerQuery triggerQuery) {
    SyncTransforms();
    const auto ray = MakeRay(origin, direction, maxDistance);
    if (!ray) return {};
    return CastRay(*ray, mask, triggerQuery, false, scene->Bullet());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   Layers::Mask mask, TriggerQuery triggerQuery) {
    SyncTransforms();
    const auto ray = MakeRay(origin, direction, maxDistance);
    // The negated comparison also turns away a NaN radius. Unlike OverlapSphere, a radius of zero
    // finds nothing here.
    if (!ray || !(radius > 0)) return std::nullopt;
    const ColliderShape sphere = SphereShape(radius);
    // Holds the sphere at its starting pose for the overlap test in the callback; it is never
    // added to the world.
    btCollisionObject start;
    start.setCollisionShape(sphere.shape.get());
    start.setWorldTransform(ToBt(origin, Identity()));

    // The inherited constructor takes only the two end points, so the fields below have to be
    // filled in before the sweep starts.
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        bool needsCollision(btBroadphaseProxy* handle) const override {
            return Accepts(handle, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            ColliderProxy& proxy = *ProxyOf(result.m_hitCollisionObject);
            const PlacedShape at{*sphere, *start, origin, Identity()};
            // As with rays, a collider overlapped at the start leaves the closest fraction alone,
            // and the sweep goes on to those behind it.
            if (ShapesOverlap(at, Placed(proxy), *world)) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        Layers::Mask mask = 0;
        TriggerQuery triggers = TriggerQuery::Collide;
        const ColliderShape* sphere = nullptr;
        btCollisionObject* start = nullptr;
        Vec3 origin{0};
        btCollisionWorld* world = nullptr;
    };
    const btVector3 from = ToBt(ray->origin), to = ToBt(ray->origin + ray->direction * ray->length);
    Callback callback(from, to);
    callback.mask = mask;
    callback.triggers = triggerQuery;
    callback.sphere = &sphere;
    callback.start = &start;
    callback.origin = origin;
    callback.world = &scene->Bullet();
    scene->Bullet().convexSweepTest(static_cast<btSphereShape*>(sphere.shape.get()),
                                    btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), callback);
    if (!callback.hasHit()) return std::nullopt;
    ColliderProxy& proxy = *ProxyOf(callback.m_hitCollisionObject);
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 1 sent straight at a wall 10 units off reports about 9: with a length of
    // 20, a fraction of 0.45.
    return MakeHit(proxy, ToVec3(callback.m_hitPointWorld),
                   ToVec3(callback.m_hitNormalWorld.normalized()),
                   callback.m_closestHitFraction * ray->length);
}

std::size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                        std::span<Collider*> results, Layers::Mask mask,
                                        TriggerQuery triggerQuery) {
    // A radius of zero is allowed and tests a single point. Bad input returns 0, just as an empty
    // place does.
    if (!IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    return Overlap(SphereShape(radius), center, Identity(), results, mask, triggerQuery);
}

std::size_t PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                     const Quat& rotation, std::span<Collider*> results,
                                     Layers::Mask mask, TriggerQuery triggerQuery) {
    if (!IsFinite(center) || !IsFinite(halfExtents) || !IsFinite(rotation)) return 0;
    // Negative extents are mirrored and flat ones given a little thickness: (2, 0, -3) becomes (2,
    // 0.0001, 3). The rotation is brought to unit length, as callers may pass one that has
    // drifted.
    return Overlap(BoxShape(glm::max(glm::abs(halfExtents), Vec3(1e-4f))), center,
                   glm::normalize(rotation), results, mask, triggerQuery);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, Layers::Mask mask,
                               TriggerQuery triggerQuery) {
    // Overlap returns the number written, so an empty span would always give 0. One slot is enough
    // to tell whether anything was found.
    Collider* found[1];
    return OverlapSphere(center, radius, found, mask, triggerQuery) > 0;
}

std::size_t PhysicsWorld::Overlap(const ColliderShape& shape, const Vec3& center,
                                  const Quat& rotation, std::span<Collider*> results,
                                  Layers::Mask mask, TriggerQuery triggerQuery) {
    SyncTransforms();
    btCollisionObject object;
    object.setCollisionShape(shape.shape.get());
    object.setWorldTransform(ToBt(center, rotation));
    const PlacedShape query{shape, object, center, rotation};
    btVector3 min, max;
    // The world box of the shape picks the candidates. It can be larger than the shape, for a
    // turned box above all, hence the exact test on each.
    shape.shape->getAabb(object.getWorldTransform(), min, max);
    std::vector<ColliderProxy*> found;
    scene->ForEachNear(min, max, [&](ColliderProxy& proxy) {
        if (!Accepts(proxy, mask, triggerQuery)) return;
        if (ShapesOverlap(query, Placed(proxy), scene->Bullet())) found.push_back(&proxy);
    });
    // Sorting comes before the cut, so a short span receives the first colliders in order and not
    // whichever the scene visited first. Object and serial pairs 7/3, 4/9, 7/1 come out as 4/9,
    // 7/1, 7/3.
    std::sort(found.begin(), found.end(), [](const ColliderProxy* a, const ColliderProxy* b) {
        const auto idA = a->collider->GetGameObject().Id(), idB = b->collider->GetGameObject().Id();
        return idA != idB ? idA < idB : a->serial < b->serial;
    });
    // Colliders beyond the span are dropped without notice; a count equal to its size may mean
    // there were more.
    const std::size_t count = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = found[i]->collider;
    return count;
}

}  // namespace engine
