#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/present/ui/Graphic.hpp"
#include "engine/present/ui/TextAnchor.hpp"

namespace engine {

// A label: one or more lines (split at '\n'), optionally with colour tags and an outline.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineDistance = 1;

    Text() { raycastTarget = false; }
    void Configure(const FieldReader& fields) override;

    // The size the text takes (canvas units), as drawn.
    Vec2 PreferredSize() const;
};

}  // namespace engine
