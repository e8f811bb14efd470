#pragma once

#include <map>
#include <string>

namespace game {
// Seconds per call of each measured step, by name, for the run's summary.
std::map<std::string, double>& ArcCosts();
}  // namespace game
