#pragma once

#include <string>
#include <vector>

#include "engine/present/Color.hpp"
#include "engine/present/ui/Rect.hpp"
#include "engine/present/ui/RichText.hpp"

namespace engine {

// What the UI draws in one frame, in order, ready for a drawing back end. Rectangles here are
// in window pixels with the origin at the top-left, y down.
struct UiDrawCommand {
    enum class Kind { Fill, Image, Circle, Text };
    Kind kind = Kind::Fill;
    Rect rect;  // Fill, Image, Circle (its bounds); Text: where the first line starts
    Rect clip;
    Color color;
    std::string texture;            // Image
    Rect uv{0, 0, 1, 1};            // Image
    std::vector<RichTextRun> runs;  // Text
    float fontSize = 14;            // Text
    bool outline = false;           // Text
    Color outlineColor;             // Text
    float outlineDistance = 1;
    // Fill, Image: degrees counter-clockwise on screen about `pivot` (window pixels).
    float rotation = 0;
    Vec2 pivot{0, 0};
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;

    void Clear() { commands.clear(); }
    // Commands whose text (joined runs) equals `text`.
    std::vector<const UiDrawCommand*> FindText(const std::string& text) const;
};

}  // namespace engine
