#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

// A wandering animal: every so often it walks to a random walkable point near it, and its
// animator's "Speed" follows how fast it goes. Each copy of the scene moves its own.
class AnimalAI : public engine::Component {
public:
    // Animals keep off the sea and off ground steeper than this rise per unit.
    static constexpr float MaxSlope = 0.6f;

    void Configure(const engine::FieldReader& fields) override;

    void MoveAnimal();
    // A random point within `distance` of the animal, moved to the nearest walkable point within
    // `distance`; the animal's own position when there is none.
    engine::Vec3 RandomNavSphere(float distance);

    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Animator> _animator;
    float movementSpeed = 2;
    float changePositionTime = 20;
    float moveDistance = 30;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Wander();
};

}  // namespace game
