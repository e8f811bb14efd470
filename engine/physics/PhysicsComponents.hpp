#pragma once

namespace engine {

class ComponentTypes;

// Makes the colliders available to templates: "BoxCollider", "SphereCollider",
// "CapsuleCollider", "CharacterController".
void RegisterPhysicsComponents(ComponentTypes& types);

}  // namespace engine
