/*
 * Destroys the component's own object once a wait has run out.
 */
#include "game/world/nodes/TimedRemoval.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace game {

void TimedRemoval::RemoveAfter(double seconds) {
    // Only the latest call counts: 5 seconds followed at once by 2 removes the object after 2.
    StopAllRoutines();
    StartRoutine(Wait(seconds));
}

engine::Routine TimedRemoval::Wait(double seconds) {
    co_await engine::WaitSeconds{seconds};
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
