#include "game/items/InventoryManager.hpp"

namespace game {

void InventoryManager::InventoryOneUpdate() {
    // No slots yet, so there is nothing to resend.
}

}  // namespace game
