/*
 * Makes an animal wander by a routine that picks destinations while Update feeds the animator.
 * Start looks up the agent and animator, sets the walking rules and starts the routine. The
 * NavMeshAgent does the walking between picks.
 */
#include "game/player/AnimalAI.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/terrain/TerrainModel.hpp"

namespace game {

void AnimalAI::Configure(const engine::FieldReader& fields) {
    fields.Read("movementSpeed", movementSpeed);
    fields.Read("changePositionTime", changePositionTime);
    fields.Read("moveDistance", moveDistance);
}

void AnimalAI::Start() {
    engine::GameObject& self = GetGameObject();
    _navMeshAgent = self.GetComponent<engine::NavMeshAgent>();
    _animator = self.GetComponentInChildren<engine::Animator>(true);
    engine::NavSurface::Of(GetWorld())
        .SetRules({.waterLine = static_cast<float>(TerrainModel::SeaLevel), .maxSlope = MaxSlope});
    // The agent goes at half of movementSpeed, so with 2 it walks at 1 and Update's "Speed" peaks
    // at 1 / 2 × 0.5 = 0.25.
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get()) agent->speed = movementSpeed * 0.5f;
    StartRoutine(Wander());
}

engine::Routine AnimalAI::Wander() {
    while (true) {
        // Waiting comes first, so a new animal stands still for one full interval.
        co_await engine::WaitSeconds{changePositionTime};
        MoveAnimal();
    }
}

void AnimalAI::MoveAnimal() {
    if (engine::NavMeshAgent* agent = _navMeshAgent.Get())
        agent->SetDestination(RandomNavSphere(moveDistance));
}

engine::Vec3 AnimalAI::RandomNavSphere(float distance) {
    engine::World& world = GetWorld();
    engine::Random& random = world.GetRandom();
    const engine::Vec3 here = GetTransform().Position();
    // A uniform point in the ball: a direction on the sphere, the radius by the cube root.
    const float z = random.Range(-1.0f, 1.0f), turn = random.Range(0.0f, 6.2831853f);
    // The circle's radius at height z, which keeps the direction at length 1: z = 0.6 gives 0.8.
    const float ring = std::sqrt(1 - z * z);
    const engine::Vec3 direction(ring * std::cos(turn), z, ring * std::sin(turn));
    // Volume grows with the cube of the radius, so a plain random radius would crowd points near
    // the centre. A draw of 0.125 gives half the distance, 15 of 30.
    const engine::Vec3 point = here + direction * distance * std::cbrt(random.Value());
    // The search is centred on the random point, not the animal, so the result may lie farther
    // away than `distance`.
    const auto walkable =
        engine::NavSurface::Of(world).Grid(world).NearestWalkable(point, distance);
    return walkable ? *walkable : here;
}

void AnimalAI::Update() {
    const engine::NavMeshAgent* agent = _navMeshAgent.Get();
    engine::Animator* animator = _animator.Get();
    if (!agent || !animator || movementSpeed <= 0) return;
    animator->SetFloat("Speed", glm::length(agent->Velocity()) / movementSpeed * 0.5f);
}

}  // namespace game
