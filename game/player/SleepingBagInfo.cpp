#include "game/player/SleepingBagInfo.hpp"

namespace game {

void SleepingBagInfo::StartCoolDown() {
    // One countdown per bag: a second start begins it again at 120 rather than running a
    // second one beside it, which would free the bag early.
    StopRoutine(coolDown);
    coolDown = StartRoutine(CoolDown());
}

engine::Routine SleepingBagInfo::CoolDown() {
    coolDownTime = CoolDownSeconds;
    while (true) {
        co_await engine::WaitSeconds{1.0};
        if (--coolDownTime <= 0) {
            coolDownTime = 0;
            co_return;
        }
    }
}

}  // namespace game
