#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "Indicators",
// "MobileCharacterController", "MCAdditionController", "JumpMaker", "ClimbingTriggerScript",
// "RemoteCharacterAnimation", "SleepingBagInfo".
void RegisterPlayerComponents(engine::ComponentTypes& types);

}  // namespace game
