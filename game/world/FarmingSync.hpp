#pragma once

#include <cstdint>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

class GameTables;

// On the player's character: the older gathering path's node damage command.
class FarmingSync : public engine::NetworkBehaviour {
public:
    // How far past the swing ray (the longest tool range plus 4) a node may stand from the
    // character: the ray starts at the camera and ends on the node's surface, not its root.
    static constexpr float ReachTolerance = 4;

    FarmingSync();

    // Client: sends the command unchanged.
    void IntermediaryMethod(std::int32_t index, std::int32_t damage);
    // Server: a node hit, accepted only when the damage is finite, positive and no larger than
    // MaxDamage, on a node within Reach of this character.
    void CmdRequestToChangeResourceHp(std::int32_t index, std::int32_t damage);

    // The server does not yet know which tool the character holds, so both bounds are the most
    // any melee item of the table allows.
    static float MaxDamage(const GameTables& tables);
    static float Reach(const GameTables& tables);
};

}  // namespace game
