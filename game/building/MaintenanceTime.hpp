#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// What a cabinet's upkeep view shows for the six numbers of the server: how long the stock lasts
// and one cost row per material that has a cost.
struct MaintenanceTime {
    struct Row {
        int material;      // 0 wood, 1 stone, 2 metal
        std::string cost;  // "x" + daily cost
        bool isShort;      // drawn in red
    };

    int days = 0, hours = 0, minutes = 0;
    std::string text;    // "Maintenance for {d}d {h}h {m}m"
    bool lasts = false;  // any of d, h, m non-zero: "#C2DD65", else red
    std::vector<Row> rows;

    static MaintenanceTime Count(const std::array<std::int32_t, 3>& costs,
                                 const std::array<std::int32_t, 3>& stocks);
};

}  // namespace game
