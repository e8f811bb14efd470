#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "GameManager", "ForServerOnly",
// "ResourceHealthManager", "GrassRenderingSystem", "ResourceBush".
void RegisterWorldComponents(engine::ComponentTypes& types);

}  // namespace game
