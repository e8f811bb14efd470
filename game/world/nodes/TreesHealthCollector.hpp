#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Singleton.hpp"

namespace game {

// The collected node healths by id: current, full and previous.
class TreesHealthCollector : public engine::Singleton<TreesHealthCollector> {
public:
    static constexpr float RespawnHealth = 10000;
    static constexpr double RespawnSeconds = 300;

    // Entry i at RespawnHealth for RespawnSeconds, then back to its full health. An index
    // outside the lists does nothing.
    void RespawnTreeHealth(std::size_t i);

    std::vector<float> healthDataList;
    std::vector<float> startHealthDataList;
    std::vector<float> previousHealthDataList;

private:
    engine::Routine Respawn(std::size_t i);
};

}  // namespace game
