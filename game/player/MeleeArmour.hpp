#pragma once

#include "engine/net/ConnectionId.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The server's bound on a melee report against an armoured character. Armour is set on the
// attacker's phone only once the server has told it of the piece, so only pieces announced to
// that attacker a little earlier count.
class MeleeArmour {
public:
    // How long an announcement takes to count: the attacker's phone may lag.
    static constexpr double AnnouncementDelay = 1;

    // The largest over the body's parts of the part's coefficient times the share its announced
    // armour lets through.
    static float Factor(const engine::GameObject& victim, engine::ConnectionId attacker);
    // `unarmoured` (a report's bound at the largest coefficient) for this victim.
    static int Bound(int unarmoured, const engine::GameObject& victim,
                     engine::ConnectionId attacker);
};

}  // namespace game
