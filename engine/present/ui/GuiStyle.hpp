#pragma once

#include "engine/present/Color.hpp"
#include "engine/present/ui/TextAnchor.hpp"

namespace engine {

// How the immediate-mode drawer draws a box and its text.
struct GuiStyle {
    float fontSize = 14;
    Color textColor = Color::White();
    Color background = Color::Clear();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
};

}  // namespace engine
