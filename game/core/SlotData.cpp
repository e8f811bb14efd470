/*
 * Empties a slot; a default-constructed one has item id 0, not -1.
 */
#include "game/core/SlotData.hpp"

namespace game {

void SlotData::Reset() {
    itemId = -1;
    amount = 0;
    itemHealth = -1;
    ammo = -1;
    activeSkinName = std::string();
}

}  // namespace game
