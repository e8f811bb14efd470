#pragma once

#include "engine/core/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the emulated mouse) in this frame. Positions are screen pixels, origin at the
// bottom-left, y up; the delta is the movement since the previous frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};
};

}  // namespace engine
