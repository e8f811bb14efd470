/*
 * Finds how long a stock lasts from the material that runs out first, then splits that into days,
 * hours and minutes.
 */
#include "game/building/MaintenanceTime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

MaintenanceTime MaintenanceTime::Count(const std::array<std::int32_t, 3>& costs,
                                       const std::array<std::int32_t, 3>& stocks) {
    MaintenanceTime view;
    bool anyShort = false, anyCost = false;
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A material without a cost gets no row and cannot shorten the time, even at zero stock.
        if (costs[i] <= 0) continue;
        anyCost = true;
        const bool isShort = stocks[i] <= 0;
        anyShort = anyShort || isShort;
        least = std::min(least, static_cast<double>(stocks[i]) / costs[i]);
        view.rows.push_back({i, "x" + std::to_string(costs[i]), isShort});
    }
    // With no cost at all `least` is still infinite, so zero is used instead. Costs {10, 0, 4}
    // with stocks {25, 0, 9} give 2.5 and 2.25; the lesser becomes 2d 6h 0m.
    const double days = anyShort || !anyCost ? 0 : least;
    view.days = static_cast<int>(std::floor(days));
    const double hours = (days - view.days) * 24;
    view.hours = static_cast<int>(std::floor(hours));
    view.minutes = static_cast<int>(std::floor((hours - view.hours) * 60));
    view.text = "Maintenance for " + std::to_string(view.days) + "d " + std::to_string(view.hours) +
                "h " + std::to_string(view.minutes) + "m";
    view.lasts = view.days != 0 || view.hours != 0 || view.minutes != 0;
    return view;
}

}  // namespace game
