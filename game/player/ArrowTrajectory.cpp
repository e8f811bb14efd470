/*
 * Samples a ballistic curve every frame, cuts it at the first obstacle and hands the points to a
 * line renderer. DrawLine takes each sample from GetTrajectoryPoint and passes the segment from
 * the last kept point through GetCollisionPoint. trajectoryPoints is rebuilt on each call and
 * keeps the last drawn path.
 */
#include "game/player/ArrowTrajectory.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/render/LineRenderer.hpp"

namespace game {

void ArrowTrajectory::Configure(const engine::FieldReader& fields) {
    fields.Read("velocity", velocity);
    fields.Read("resolution", resolution);
    fields.Read("maxTime", maxTime);
    fields.Read("collisionMask", collisionMask);
}

engine::Vec3 ArrowTrajectory::GetTrajectoryPoint(const engine::Vec3& initialPosition,
                                                 const engine::Vec3& initialVelocity,
                                                 float time) const {
    const engine::Vec3 g = engine::PhysicsWorld::Of(GetWorld()).Gravity();
    return initialPosition + initialVelocity * time + 0.5f * g * time * time;
}

engine::Vec3 ArrowTrajectory::GetCollisionPoint(const engine::Vec3& start,
                                                const engine::Vec3& end) const {
    const engine::Vec3 step = end - start;
    const float length = glm::length(step);
    // A segment this short has no usable direction, and dividing by its length could give NaN.
    if (!(length > 1e-6f)) return end;
    const auto hit =
        engine::PhysicsWorld::Of(GetWorld())
            .Raycast(start, step / length, length, collisionMask, engine::TriggerQuery::Ignore);
    return hit ? hit->point : end;
}

void ArrowTrajectory::DrawLine() {
    const engine::Transform& transform = GetTransform();
    const engine::Vec3 start = transform.Position();
    const engine::Vec3 launch = transform.Forward() * velocity;
    trajectoryPoints.clear();
    trajectoryPoints.push_back(start);
    // Starts at 1 because the start point is already in the list. With 30 points over 5 s the
    // samples lie about 0.167 s apart, the last at exactly 5 s.
    for (int i = 1; i <= resolution; ++i) {
        const float t = maxTime * static_cast<float>(i) / static_cast<float>(resolution);
        const engine::Vec3 point = GetTrajectoryPoint(start, launch, t);
        const engine::Vec3 reached = GetCollisionPoint(trajectoryPoints.back(), point);
        trajectoryPoints.push_back(reached);
        // An unobstructed segment returns its end unchanged, so an exact comparison is enough to
        // tell that something was hit.
        if (reached != point) break;
    }
    if (auto* line = GetGameObject().GetComponent<engine::LineRenderer>())
        line->SetPositions(trajectoryPoints);
}

void ArrowTrajectory::Update() {
    DrawLine();
}

}  // namespace game
