#pragma once

#include <cstdint>

namespace game {

// A player looking at a cabinet's upkeep: the cabinet window's opener sends the six numbers to
// its phone.
class MaintenanceViewer {
public:
    virtual ~MaintenanceViewer() = default;
    // Daily costs of wood, stone and metal, then their stocks in the cabinet.
    virtual void IntermediarySendMaintenanceTime(std::int32_t woodCost, std::int32_t stoneCost,
                                                 std::int32_t metalCost, std::int32_t wood,
                                                 std::int32_t stone, std::int32_t metal) = 0;
};

}  // namespace game
