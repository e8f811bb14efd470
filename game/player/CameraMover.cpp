/*
 * Flies an object round a loop of waypoints, moving at constant speed while easing its rotation
 * towards the current target. Awake resolves the authored names into references, and SetWaypoints
 * can replace them later. Update works on one target per frame and advances the index on arrival.
 */
#include "game/player/CameraMover.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/player/LookRotation.hpp"

namespace game {

void CameraMover::Configure(const engine::FieldReader& fields) {
    fields.Read("waypoints", waypointNames);
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("rotationSpeed", rotationSpeed);
}

void CameraMover::Awake() {
    // Names that match no object are left out; the others keep their order.
    for (const std::string& name : waypointNames)
        if (engine::GameObject* point = GetWorld().FindObject(name)) waypoints.emplace_back(point);
}

void CameraMover::SetWaypoints(std::vector<engine::Ref<engine::GameObject>> newWaypoints) {
    waypoints = std::move(newWaypoints);
    currentWaypointIndex = 0;
}

void CameraMover::Update() {
    if (waypoints.empty()) return;
    if (currentWaypointIndex >= waypoints.size()) currentWaypointIndex = 0;
    engine::GameObject* target = waypoints[currentWaypointIndex].Get();
    if (!target) return;
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    engine::Transform& own = GetTransform();
    const engine::Vec3 goal = target->GetTransform().Position();
    const engine::Vec3 toGoal = goal - own.Position();
    const float distance = glm::length(toGoal);
    const float step = moveSpeed * dt;
    // At speed 5 a frame of 0.02 s moves 0.1. Landing on the goal when it is within one step
    // prevents overshooting and a division by zero.
    own.SetPosition(distance <= step ? goal : own.Position() + toGoal / distance * step);
    own.SetRotation(glm::slerp(own.Rotation(), LookRotation(toGoal),
                               std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
    if (glm::length(goal - own.Position()) < ArrivalDistance)
        currentWaypointIndex = (currentWaypointIndex + 1) % waypoints.size();
}

}  // namespace game
