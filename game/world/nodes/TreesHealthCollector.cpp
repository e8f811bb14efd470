/*
 * Raises one collected health entry for a fixed time, then restores it from the list of full
 * healths.
 */
#include "game/world/nodes/TreesHealthCollector.hpp"

namespace game {

void TreesHealthCollector::RespawnTreeHealth(std::size_t i) {
    if (i >= healthDataList.size()) return;
    StartRoutine(Respawn(i));
}

engine::Routine TreesHealthCollector::Respawn(std::size_t i) {
    // The raised value is what other readers of the list find during the 300 seconds.
    healthDataList[i] = RespawnHealth;
    co_await engine::WaitSeconds{RespawnSeconds};
    // The lists may have been refilled meanwhile.
    if (i < healthDataList.size() && i < startHealthDataList.size())
        healthDataList[i] = startHealthDataList[i];
}

}  // namespace game
