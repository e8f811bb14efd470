/*
 * Converts anchor names to enum values and those to fractions of a rectangle.
 */
#include "engine/present/ui/TextAnchor.hpp"

#include <array>

namespace engine {

namespace {
// The order must match TextAnchor, because an index here is cast straight to the enum.
constexpr std::array<std::string_view, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
}

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = TextAnchor(i);
            return true;
        }
    return false;
}

// The enum runs row by row in threes: LowerCenter is 7, so x is 7 % 3 = 1, giving 0.5, and y is 7
// / 3 = 2, giving 1.
float AnchorX(TextAnchor anchor) {
    return float(int(anchor) % 3) * 0.5f;
}

float AnchorY(TextAnchor anchor) {
    return float(int(anchor) / 3) * 0.5f;
}

}  // namespace engine
