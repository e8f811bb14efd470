#pragma once

#include <optional>

namespace game {

// What the model a character holds on the server allows one gathering hit, for code below the
// hot bar: the character's object answers it as `object.GetComponent<HeldItemLimits>()`.
class HeldItemLimits {
public:
    struct NodeHit {
        float maxDamage = 0;  // the model's damage to a node
        float range = 0;      // the held item's range; 0 for the empty hand
    };

    virtual ~HeldItemLimits() = default;
    // None when the model shown gathers nothing.
    virtual std::optional<NodeHit> NodeHitLimits() const = 0;
};

}  // namespace game
