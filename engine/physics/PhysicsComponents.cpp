/*
 * Ties four component types to the strings by which the given registry knows them, one call per
 * type, and keeps nothing itself between calls.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void RegisterPhysicsComponents(ComponentTypes& types) {
    types.Register<BoxCollider>("BoxCollider");
    types.Register<SphereCollider>("SphereCollider");
    types.Register<CapsuleCollider>("CapsuleCollider");
    types.Register<CharacterController>("CharacterController");
}

}  // namespace engine
