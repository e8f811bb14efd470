#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// A body-part collider of a character, only on clients: a melee or shot hit on it is multiplied
// by its coefficient (and, for melee, by the armour's).
class HitBox : public engine::Component {
public:
    std::string bodyType;
    float coefficient = 1;
    float ArmorCoefficient = 1;  // 1 until armour sets it

    // Authored fields: "bodyType", "coefficient".
    void Configure(const engine::FieldReader& fields) override;
};

}  // namespace game
