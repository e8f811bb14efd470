#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "GraveLootScript",
// "GeneralLootScript", "InFurnaceScript", "BoxBreaker".
void RegisterContainerComponents(engine::ComponentTypes& types);

}  // namespace game
