/*
 * Registers the inventory manager and the world item under the names that templates use.
 */
#include "game/items/ItemComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/items/InventoryManager.hpp"
#include "game/items/Item.hpp"

namespace game {

void RegisterItemComponents(engine::ComponentTypes& types) {
    types.Register<InventoryManager>("InventoryManager");
    types.Register<Item>("Item");
}

}  // namespace game
