#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "GraveLootScript",
// "GeneralLootScript", "InFurnaceScript", "BoxBreaker", the openers and their window cells, the
// storage box's "InStorageScript", the spill's "LootBagSpill", the stations'
// "RecyclerLootScript", "ResearchTableScript" and "StationViewers".
void RegisterContainerComponents(engine::ComponentTypes& types);

}  // namespace game
