/*
 * Decides whether two placed shapes overlap, with exact touching counted as overlap. ShapesOverlap
 * sorts pairs by kind: height fields go through Bullet's contact test, spheres and capsule pairs
 * are settled by comparing squared distances, and the remaining pairs of boxes and capsules go to
 * Bullet's GJK. Only the height field path uses the collision world. BoundingRadius stands apart
 * and gives the radius of a sphere that holds a shape.
 */
#include "engine/physics/Narrowphase.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <glm/geometric.hpp>

#include "engine/physics/BulletMath.hpp"

namespace engine {

namespace {

struct Segment {
    Vec3 a, b;
};

// The segment joins the cap centres and leaves the radius out, so callers add it. An unrotated
// capsule at the origin with half height 1 gives (0, -1, 0) to (0, 1, 0).
Segment CapsuleSegment(const PlacedShape& s) {
    const Vec3 axis = s.rotation * Vec3(0, s.shape.halfHeight, 0);
    return {s.position - axis, s.position + axis};
}

Vec3 ClosestOnSegment(const Segment& s, const Vec3& p) {
    const Vec3 d = s.b - s.a;
    const float len2 = glm::dot(d, d);
    // The clamp keeps the point between the ends, and a segment of no length yields its start
    // instead of dividing by zero. From (0, 0, 0) to (0, 4, 0) with p at (3, 1, 0), t is 4 / 16 =
    // 0.25, giving (0, 1, 0).
    const float t = len2 > 0 ? std::clamp(glm::dot(p - s.a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return s.a + d * t;
}

// Squared distance between two segments (closest points by clamped parameters).
float SegmentDistance2(const Segment& s1, const Segment& s2) {
    const Vec3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    // Segments shrunk to points are handled apart, since the divisions below need a length above
    // zero.
    if (a <= 1e-12f && e <= 1e-12f) return glm::dot(r, r);
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have a denominator near zero and no single closest pair, so s may
            // start at 0 and t follows from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is pulled back to an end of the second segment, the earlier s no longer fits
            // and is solved again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 gap = (s1.a + d1 * s) - (s2.a + d2 * t);
    return glm::dot(gap, gap);
}

float BoxPointDistance2(const PlacedShape& box, const Vec3& p) {
    // In the box's own frame the closest point is a plain clamp. With half extents of 1, local (3,
    // 0.5, 0) leaves a gap of (2, 0, 0) and returns 4; a point inside returns 0.
    const Vec3 local = glm::inverse(box.rotation) * (p - box.position);
    const Vec3 h = box.shape.halfExtents;
    const Vec3 gap = local - glm::clamp(local, -h, h);
    return glm::dot(gap, gap);
}

bool ConvexOverlap(const PlacedShape& a, const PlacedShape& b) {
    // The casts hold only for convex shapes, so height fields must be sorted out before this call.
    auto* shapeA = static_cast<const btConvexShape*>(a.shape.shape.get());
    auto* shapeB = static_cast<const btConvexShape*>(b.shape.shape.get());
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(shapeA, shapeB, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ToBt(a.position, a.rotation);
    input.m_transformB = ToBt(b.position, b.rotation);
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // The distance is negative when the shapes penetrate.
    return result.m_hasResult && result.m_distance <= 0;
}

bool ContactOverlap(btCollisionObject& a, btCollisionObject& b, btCollisionWorld& world) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet can report points that are still slightly apart; these do not count.
            if (point.getDistance() <= 0) touching = true;
            return 0;
        }
        bool touching = false;
    } callback;
    world.contactPairTest(&a, &b, callback);
    return callback.touching;
}

}  // namespace

float BoundingRadius(const ColliderShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return shape.radius;
        case ShapeKind::Capsule:
            // Measured to the tip of a cap: radius 0.5 and half height 1 give 1.5.
            return shape.radius + shape.halfHeight;
        case ShapeKind::Box:
            // Half the diagonal, so half extents (1, 2, 2) give 3.
            return glm::length(shape.halfExtents);
        case ShapeKind::HeightField:
            break;
    }
    // A height field gets no finite bound, so a distance check against this radius cannot rule it
    // out.
    return std::numeric_limits<float>::infinity();
}

bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b, btCollisionWorld& world) {
    const ShapeKind ka = a.shape.kind, kb = b.shape.kind;
    if (ka == ShapeKind::HeightField && kb == ShapeKind::HeightField) return false;
    if (ka == ShapeKind::HeightField || kb == ShapeKind::HeightField)
        return ContactOverlap(a.object, b.object, world);
    // Swapping puts the sphere first, so the cases below need only one order. The nested call
    // cannot swap again.
    if (kb == ShapeKind::Sphere && ka != ShapeKind::Sphere) return ShapesOverlap(b, a, world);
    if (ka == ShapeKind::Sphere) {
        const float r = a.shape.radius;
        switch (kb) {
            case ShapeKind::Sphere: {
                const float reach = r + b.shape.radius;
                const Vec3 d = a.position - b.position;
                return glm::dot(d, d) <= reach * reach;
            }
            case ShapeKind::Box:
                // Both sides are squared, which spares a square root.
                return BoxPointDistance2(b, a.position) <= r * r;
            case ShapeKind::Capsule: {
                const float reach = r + b.shape.radius;
                const Vec3 d = a.position - ClosestOnSegment(CapsuleSegment(b), a.position);
                return glm::dot(d, d) <= reach * reach;
            }
            case ShapeKind::HeightField:
                break;
        }
    }
    if (ka == ShapeKind::Capsule && kb == ShapeKind::Capsule) {
        const float reach = a.shape.radius + b.shape.radius;
        return SegmentDistance2(CapsuleSegment(a), CapsuleSegment(b)) <= reach * reach;
    }
    // Only box with box and box with capsule, in either order, get this far.
    return ConvexOverlap(a, b);
}

}  // namespace engine
