/*
 * Start launches one routine that waits `seconds` and then destroys the very object carrying this
 * component.
 */
#include "game/building/EffectLifetime.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"

namespace game {

void EffectLifetime::Configure(const engine::FieldReader& fields) {
    fields.Read("seconds", seconds);
}

void EffectLifetime::Start() {
    StartRoutine(GoAfter());
}

engine::Routine EffectLifetime::GoAfter() {
    co_await engine::WaitSeconds{seconds};
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
