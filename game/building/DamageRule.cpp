/*
 * Splits damage into whole units and a fraction that the caller keeps between hits.
 */
#include "game/building/DamageRule.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

bool DamageRule::Apply(std::int32_t& health, float& accumulatedDamage, float damage) {
    if (!std::isfinite(damage) || damage < 0) return false;
    const float whole = std::trunc(damage);
    double taken = whole;
    // With 0.75 carried, a hit of 10.5 takes 10, makes the carry 1.25, takes 1 more and leaves
    // 0.25.
    accumulatedDamage = (damage - whole) + accumulatedDamage;
    if (accumulatedDamage >= 1) {
        const float carried = std::trunc(accumulatedDamage);
        taken += carried;
        accumulatedDamage -= carried;
    }
    // Computed in double and clamped, because converting an out-of-range value to int32 is
    // undefined.
    const double left = static_cast<double>(health) - taken;
    health = static_cast<std::int32_t>(
        std::max(left, static_cast<double>(std::numeric_limits<std::int32_t>::min())));
    return true;
}

}  // namespace game
