#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "InventoryManager", "Item".
void RegisterItemComponents(engine::ComponentTypes& types);

}  // namespace game
