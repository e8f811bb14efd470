#pragma once

#include <vector>

#include "engine/present/ui/UiNode.hpp"

namespace engine {

class Fonts;
struct UiDrawList;

// Turns the visible UI objects into draw commands (window pixels, origin top-left): images,
// text, and the looks of toggles, sliders, input fields, dropdowns and joysticks.
void PaintUi(const std::vector<UiNode>& nodes, Fonts& fonts, float screenHeight, UiDrawList& out);

}  // namespace engine
