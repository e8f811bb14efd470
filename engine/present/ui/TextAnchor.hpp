#pragma once

#include <string_view>

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// "UpperLeft" ... "LowerRight"; false for any other text.
bool ParseTextAnchor(std::string_view name, TextAnchor& out);
// 0, 0.5 or 1 across (x) and down from the top (y).
float AnchorX(TextAnchor anchor);
float AnchorY(TextAnchor anchor);

}  // namespace engine
