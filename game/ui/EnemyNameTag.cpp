#include "game/ui/EnemyNameTag.hpp"

#include "engine/core/World.hpp"

namespace game {

EnemyNameTag::Registry& EnemyNameTag::RegistryOf(engine::World& world) {
    return world.Statics<Registry>();
}

void EnemyNameTag::Awake() {
    // Tags are shown on phones only.
    if (GetWorld().GetRole() != engine::World::Role::Client) return;
    if (const Registry& registry = RegistryOf(GetWorld()); registry.added) registry.added(*this);
}

void EnemyNameTag::OnDestroy() {
    if (const Registry& registry = RegistryOf(GetWorld()); registry.removed)
        registry.removed(*this);
}

}  // namespace game
