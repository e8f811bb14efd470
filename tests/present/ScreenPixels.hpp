#pragma once

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "tests/present/PngImage.hpp"

namespace engine::test {

// A UI element's rectangle in a screenshot's pixels (origin top-left).
inline Rect WindowRect(GameObject& element, int imageHeight) {
    const Rect r = element.GetComponent<RectTransform>()->ScreenRect();
    return {r.x, float(imageHeight) - r.y - r.height, r.width, r.height};
}

// Pixels of `r` in the picture for which `test(colour)` holds.
template <class Test>
int CountPixels(const PngImage& image, const Rect& r, Test test) {
    int count = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.x + r.width)); ++x)
            if (test(image.At(x, y))) ++count;
    return count;
}

// A colour of an item's picture: neither a dark backdrop nor the plain white that a missing
// picture leaves.
inline bool Pictured(const Vec3& p) {
    const float light = std::min({p.x, p.y, p.z}), bright = std::max({p.x, p.y, p.z});
    return bright > 100 && light < 200;
}

// Letters of light text.
inline bool Light(const Vec3& p) {
    return p.x > 200 && p.y > 200 && p.z > 200;
}

}  // namespace engine::test
