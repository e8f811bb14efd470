#pragma once

#include <cstdint>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// On the player's character: the older gathering path's node damage command.
class FarmingSync : public engine::NetworkBehaviour {
public:
    // How far past the swing ray a node may stand from the character: the ray starts at the
    // camera and ends on the node's surface, not its root.
    static constexpr float ReachTolerance = 4;

    FarmingSync();

    // Client: sends the command unchanged.
    void IntermediaryMethod(std::int32_t index, std::int32_t damage);
    // Server: a node hit, accepted only when the damage is positive and no larger than the
    // held model's damage to a node, on a node within the held item's range + RayExtra +
    // ReachTolerance of this character.
    void CmdRequestToChangeResourceHp(std::int32_t index, std::int32_t damage);

    static constexpr float RayExtra = 4;  // the swing ray is cast for the range plus this
};

}  // namespace game
