#pragma once

#include "game/core/BodyType.hpp"

namespace game {

// A body part of a character that armour protects (its hit boxes). Worn clothes sit below the
// character's own components, so they reach the parts through this.
class ArmouredPart {
public:
    virtual ~ArmouredPart() = default;
    virtual BodyType Part() const = 0;
    // The share of melee damage the part lets through (1 unarmoured).
    virtual void SetArmour(float armorCoefficient) = 0;
};

}  // namespace game
