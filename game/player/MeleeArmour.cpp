#include "game/player/MeleeArmour.hpp"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {

float MeleeArmour::Factor(const engine::GameObject& victim, engine::ConnectionId attacker) {
    engine::World& world = victim.GetWorld();
    const double counted = world.GetClock().Time() - AnnouncementDelay;
    constexpr std::array parts{BodyType::Head, BodyType::Body, BodyType::Leg, BodyType::Feet};
    const auto* clothes = victim.GetComponent<ClothAdder>();
    float largest = 0;
    for (const BodyType part : parts) {
        // Unarmoured unless a piece the attacker knows of covers the part; of several, the one
        // that lets the most through.
        float through = -1;
        if (clothes)
            for (const ClothWithSlot& record : clothes->_equippedClothes) {
                const Inventory_Script* item = FindItemDefinition(world, record.itemId);
                if (!item || ClothAdder::PartOf(item->clothType) != part ||
                    !record.ToldBy(attacker, counted))
                    continue;
                through = std::max(through, 1 - static_cast<float>(item->Projectile) / 100);
            }
        largest = std::max(largest, HitBox::CoefficientOf(part) * (through < 0 ? 1 : through));
    }
    return largest;
}

int MeleeArmour::Bound(int unarmoured, const engine::GameObject& victim,
                       engine::ConnectionId attacker) {
    // A little slack so that the phone's rounding of the same product is never refused.
    return static_cast<int>(static_cast<float>(unarmoured) * Factor(victim, attacker) /
                                MobileCharacterController::MaxHitBoxCoefficient +
                            0.001f);
}

}  // namespace game
