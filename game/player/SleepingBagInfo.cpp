#include "game/player/SleepingBagInfo.hpp"

namespace game {

void SleepingBagInfo::StartCoolDown() {
    StartRoutine(CoolDown());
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
