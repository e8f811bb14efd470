#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "AutoDestroy", "GameManager",
// "ForServerOnly", "ResourceHealthManager", "GrassRenderingSystem", "ResourceBush",
// "ResourceHealth", "ResourceId", "FarmingSync", and the node data collectors
// "UniqueIdGenerator", "HealthCollector", "TreesHealthCollector".
void RegisterWorldComponents(engine::ComponentTypes& types);

}  // namespace game
