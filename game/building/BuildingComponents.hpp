#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "BlockInfo", "ConnectionChecker",
// "ObjectInfo", "DoorInfo".
void RegisterBuildingComponents(engine::ComponentTypes& types);

}  // namespace game
