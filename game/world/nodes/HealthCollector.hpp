#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "game/world/nodes/HealthData.hpp"

namespace game {

// Collects the full health of every node object with an id into `healthDataList`, entry i
// holding id i, and hands the healths on to the TreesHealthCollector on its own object.
class HealthCollector : public engine::Component {
public:
    std::vector<HealthData> healthDataList;

protected:
    void OnEnable() override;

private:
    void Collect();
};

}  // namespace game
