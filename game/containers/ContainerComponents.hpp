#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "GraveLootScript",
// "GeneralLootScript", "InFurnaceScript", "BoxBreaker", the openers and their window cells, the
// storage box's "InStorageScript" and the spill's "LootBagSpill".
void RegisterContainerComponents(engine::ComponentTypes& types);

}  // namespace game
