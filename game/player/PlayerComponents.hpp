#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "Indicators",
// "MobileCharacterController", "SleepingBagInfo".
void RegisterPlayerComponents(engine::ComponentTypes& types);

}  // namespace game
