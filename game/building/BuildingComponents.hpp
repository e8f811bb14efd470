#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "BlockInfo", "ConnectionChecker",
// "ObjectInfo", "DoorInfo",
// "BuildingAreaScript", "InCabinetScript", "ConnectedBlocks", "HouseManager", "HousesSync", the
// previews "BuildingBlock", "Foundation", "Foundation_triangle", "Ceiling", "EdgeBlock",
// "StairsBlock", "Door", "PlacementItems", their "CollisionChecker", and "EffectLifetime"; the
// target panel's "UIParts" and its keypad "CodeLockEntering".
void RegisterBuildingComponents(engine::ComponentTypes& types);

}  // namespace game
