/*
 * Plans a route over the world's shared grid and moves the object along it frame by frame.
 * SetDestination replaces the path and rewinds `next`, the index of the point being approached;
 * Update advances it until the path is used up.
 */
#include "engine/navigation/NavMeshAgent.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavSurface.hpp"

namespace engine {

void NavMeshAgent::Configure(const FieldReader& fields) {
    fields.Read("speed", speed);
}

bool NavMeshAgent::SetDestination(const Vec3& destination) {
    World& world = GetWorld();
    path = NavSurface::Of(world).Grid(world).FindPath(GetTransform().Position(), destination);
    next = 0;
    return !path.empty();
}

void NavMeshAgent::ResetPath() {
    path.clear();
    next = 0;
}

void NavMeshAgent::Update() {
    const float dt = static_cast<float>(GetWorld().GetClock().DeltaTime());
    velocity = Vec3(0);
    if (!HasPath() || dt <= 0) return;
    Transform& own = GetTransform();
    const Vec3 start = own.Position();
    Vec3 at = start;
    float budget = speed * dt;
    // Several close points may be passed in one frame.
    while (HasPath() && budget > 0) {
        const Vec3 toNext = path[next] - at;
        const float distance = glm::length(toNext);
        // At speed 3.5 and dt 0.1 the budget is 0.35: a point 0.2 away is passed and 0.15 is left
        // for the next. A zero distance ends here too, so the division below is never by zero.
        if (distance <= budget) {
            at = path[next++];
            budget -= distance;
            continue;
        }
        at += toNext / distance * budget;
        budget = 0;
    }
    own.SetPosition(at);
    velocity = (at - start) / dt;
}

}  // namespace engine
