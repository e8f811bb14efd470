#pragma once

#include "engine/core/Math.hpp"
#include "engine/net/NetText.hpp"

namespace game {

// The last death of an account's character.
struct DeathData {
    bool death = false;            // dead and not yet respawned
    engine::NetText causeOfDeath;  // shown on the death panel
    engine::Vec3 lastDeathPosition{0};
};

}  // namespace game
