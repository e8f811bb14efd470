/*
 * Start launches a routine that waits LifeSeconds, then destroys the whole object, not just this
 * component.
 */
#include "game/world/AutoDestroy.hpp"

#include "engine/core/World.hpp"

namespace game {

void AutoDestroy::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine AutoDestroy::DestroyLater() {
    co_await engine::WaitSeconds{LifeSeconds};
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
