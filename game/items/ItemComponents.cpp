#include "game/items/ItemComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/items/InventoryManager.hpp"

namespace game {

void RegisterItemComponents(engine::ComponentTypes& types) {
    types.Register<InventoryManager>("InventoryManager");
}

}  // namespace game
