#pragma once

#include <string_view>

#include "engine/core/World.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/world/GameManager.hpp"

namespace game {

// Item definitions of the world's item table (held by its GameManager); null for an id or
// name outside the table, or before the world scene has a GameManager.
inline const Inventory_Script* FindItemDefinition(engine::World& world, int itemId) {
    GameManager* manager = GameManager::Instance(world);
    return manager ? manager->Tables().FindItem(itemId) : nullptr;
}

inline const Inventory_Script* FindItemDefinition(engine::World& world, std::string_view itemName) {
    GameManager* manager = GameManager::Instance(world);
    return manager ? manager->Tables().FindItemByName(itemName) : nullptr;
}

}  // namespace game
