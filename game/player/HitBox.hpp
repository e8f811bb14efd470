#pragma once

#include "engine/core/Component.hpp"
#include "game/core/ArmouredPart.hpp"
#include "game/core/BodyType.hpp"

namespace game {

// A body-part collider of a character, only on clients: a melee or shot hit on it is multiplied
// by its coefficient (and, for melee, by the armour's).
class HitBox : public engine::Component, public ArmouredPart {
public:
    BodyType bodyType = BodyType::None;
    float coefficient = 1;
    float ArmorCoefficient = 1;  // 1 until armour sets it

    // The damage coefficient of each part of the shipped body; the server, which has no hit
    // boxes, bounds melee reports with it.
    static float CoefficientOf(BodyType part);

    // Authored fields: "bodyType" ("Head", "Body", "Leg", "Feet"), "coefficient".
    void Configure(const engine::FieldReader& fields) override;
    float ApplyCoefficient() const { return coefficient; }

    BodyType Part() const override { return bodyType; }
    void SetArmour(float armorCoefficient) override { ArmorCoefficient = armorCoefficient; }
};

}  // namespace game
