#pragma once

#include <map>

namespace engine {

// Seconds per fixed step of the trigger-interest benchmark, by world size; main() reports their
// ratio after the run.
std::map<int, double>& StepCosts();

inline void RecordStepCost(int objects, double seconds) {
    StepCosts()[objects] = seconds;
}

}  // namespace engine
