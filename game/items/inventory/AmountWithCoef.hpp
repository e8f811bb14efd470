#pragma once

namespace game {

// A gathering yield: units per hit, and the multiplier of the hit that empties the node.
struct AmountWithCoef {
    int resourceAmount = 0;
    int lastHitCoef = 1;
};

}  // namespace game
