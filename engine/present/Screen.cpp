/*
 * Clamps requested screen settings to usable values, stores them, then passes the whole screen to
 * apply when set.
 */
#include "engine/present/Screen.hpp"

#include <algorithm>

namespace engine {

void Screen::SetResolution(int w, int h, bool full) {
    width = std::max(1, w);
    height = std::max(1, h);
    fullScreen = full;
    if (apply) apply(*this);
}

void Screen::SetVSyncCount(int value) {
    vSyncCount = std::clamp(value, 0, 4);
    if (apply) apply(*this);
}

}  // namespace engine
