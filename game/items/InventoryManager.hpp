#pragma once

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// A player's inventory on the character. For now only the refresh the join asks for; the
// slots and their push arrive with the inventory's own work.
class InventoryManager : public engine::NetworkBehaviour {
public:
    // After any change the server resends every slot to the owner.
    void InventoryOneUpdate();
};

}  // namespace game
