#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "MobileCharacterController",
// "MCAdditionController", "JumpMaker", "ClimbingTriggerScript", "RemoteCharacterAnimation".
void RegisterPlayerComponents(engine::ComponentTypes& types);

}  // namespace game
