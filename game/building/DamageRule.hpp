#pragma once

#include <cstdint>

namespace game {

// The one damage rule of blocks and deployables: the whole part of d comes off the health at
// once, the fraction is carried until it makes a whole unit. Health has no lower bound in play;
// the integer only must not wrap.
class DamageRule {
public:
    // False (nothing changed) unless d is finite and not negative.
    static bool Apply(std::int32_t& health, float& accumulatedDamage, float damage);
};

}  // namespace game
