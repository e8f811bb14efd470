/*
 * Finds a character's workbench level by overlapping a small sphere at its body centre with the
 * crafting zones and taking the highest level found. Awake installs the component as the
 * WorkbenchZones implementation, through which LevelAt is reached.
 */
#include "game/player/WorkbenchZoneCheck.hpp"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/player/DetectWBLevel.hpp"

namespace game {

namespace {
constexpr float kBodyCentre = 0.9f;  // the capsule's centre above the feet
constexpr float kProbeRadius = 0.1f;
}  // namespace

void WorkbenchZoneCheck::Awake() {
    WorkbenchZones::Install(*this, *this);
}

int WorkbenchZoneCheck::LevelAt(const engine::GameObject& character) {
    // Room for 16 colliders in one query.
    std::array<engine::Collider*, 16> found{};
    const engine::Vec3 centre =
        character.GetTransform().Position() + engine::Vec3(0, kBodyCentre, 0);
    // Restricted to the IgnoreRaycast layer with triggers included, so a zone must be on that
    // layer to count.
    const std::size_t count = engine::PhysicsWorld::Of(GetWorld())
                                  .OverlapSphere(centre, kProbeRadius, found,
                                                 engine::Layers::Bit(engine::Layers::IgnoreRaycast),
                                                 engine::TriggerQuery::Collide);
    // Stays 0 when the character stands in no zone.
    int level = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (const auto* zone = found[i]->GetGameObject().GetComponent<DetectWBLevel>())
            level = std::max(level, static_cast<int>(zone->WorkBenchLevel));
    return level;
}

}  // namespace game
