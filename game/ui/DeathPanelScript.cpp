#include "game/ui/DeathPanelScript.hpp"

namespace game {

void DeathPanelScript::GetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet,
                                        const engine::NetText& causeOfDeath) {
    revivalPoints = _sleepingBagInfosNet;
    causeOfDeathText = causeOfDeath;
}

}  // namespace game
