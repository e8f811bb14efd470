#pragma once

#include "engine/present/ui/Rect.hpp"

namespace engine {

class GameObject;

// One visible UI object, in drawing order: its rectangle and the clip of the scroll lists
// around it, both in screen pixels (origin bottom-left, y up), and its canvas's scale.
struct UiNode {
    GameObject* object = nullptr;
    Rect rect;
    Rect clip;
    float scale = 1;
    float rotation = 0;  // degrees counter-clockwise about `pivot`, the element's own drawing
    Vec2 pivot{0, 0};    // screen pixels
};

}  // namespace engine
