/*
 * Sets a preset for each quality level, with render scale and shadow map size never falling as the
 * level rises.
 */
#include "engine/present/render/QualitySettings.hpp"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings() {
    pipelines[0] = {0.5f, 25, 512, false, false, 0.25f};
    pipelines[1] = {0.75f, 35, 1024, true, true, 0.5f};
    pipelines[2] = {1.0f, 50, 2048, true, true, 0.75f};
    pipelines[3] = {1.0f, 80, 4096, true, true, 1.0f};
}

void QualitySettings::SetLevel(int value) {
    // Pipeline() indexes without a check, so out-of-range levels are pulled in here: 7 becomes 3.
    level = std::clamp(value, 0, kLevels - 1);
}

}  // namespace engine
