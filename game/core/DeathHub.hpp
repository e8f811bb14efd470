#pragma once

#include <string>

#include "engine/net/ConnectionId.hpp"
#include "game/core/InterfaceSlot.hpp"
#include "game/core/PlayerInfo.hpp"

namespace engine {
class GameObject;
}

namespace game {

// What a character's death needs of the server hub: the grave, the loot bag's template, the
// death panel and the player objects that must outlive the body.
class DeathHub : public InterfaceSlot<DeathHub> {
public:
    virtual ~DeathHub() = default;
    // Leaves a grave with the record's character's inventory, which is emptied.
    virtual void SpawnGrave(PlayerInfo& targetPlayer) = 0;
    // Asset key of the loot bag template.
    virtual const std::string& LootTemplate() const = 0;
    // Sends the death panel with the record's revival points.
    virtual void ReCalcSleepBags(engine::ConnectionId connection, const PlayerInfo& targetPI) = 0;
    // Unparents every direct child of `character` that is a connection's player object.
    virtual void KeepPlayerObjects(engine::GameObject& character) = 0;
};

}  // namespace game
