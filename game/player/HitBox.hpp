#pragma once

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RaycastHit.hpp"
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
    // The nearest hit of a weapon's ray (triggers aside). On the layer "Player" only hit boxes
    // answer: a character's own capsule, which encloses them, lets the ray through.
    static std::optional<engine::RaycastHit> WeaponRaycast(engine::World& world,
                                                           const engine::Vec3& origin,
                                                           const engine::Vec3& direction,
                                                           float distance,
                                                           engine::Layers::Mask mask);

    // Authored fields: "bodyType" ("Head", "Body", "Leg", "Feet"), "coefficient".
    void Configure(const engine::FieldReader& fields) override;
    float ApplyCoefficient() const { return coefficient; }

    BodyType Part() const override { return bodyType; }
    void SetArmour(float armorCoefficient) override { ArmorCoefficient = armorCoefficient; }
};

}  // namespace game
