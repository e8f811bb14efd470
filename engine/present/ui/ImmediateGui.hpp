#pragma once

#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/present/ui/GuiStyle.hpp"
#include "engine/present/ui/Rect.hpp"

namespace engine {

class Fonts;
struct UiDrawList;

// The immediate-mode drawer, independent of any canvas: boxes with text drawn this frame.
// Rectangles are screen pixels with the origin at the top-left, y down.
class ImmediateGui {
public:
    ImmediateGui(Fonts& fonts, UiDrawList& out, float screenWidth, float screenHeight)
        : fonts(fonts), out(out), width(screenWidth), height(screenHeight) {}

    float ScreenWidth() const { return width; }
    float ScreenHeight() const { return height; }
    // The size of the text alone in the style (colour tags not counted).
    Vec2 CalcSize(std::string_view text, const GuiStyle& style) const;
    // The style's background over `rect`, and the text aligned in it.
    void Box(const Rect& rect, std::string_view text, const GuiStyle& style);

private:
    Fonts& fonts;
    UiDrawList& out;
    float width, height;
};

}  // namespace engine
