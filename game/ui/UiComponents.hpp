#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "DeathPanelScript".
void RegisterUiComponents(engine::ComponentTypes& types);

}  // namespace game
