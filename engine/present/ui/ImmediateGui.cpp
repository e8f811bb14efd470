/*
 * Appends draw commands for a box to the shared list: the background first, then the text, so that
 * the text comes later. CalcSize serves callers and also Box, which aligns by the same
 * measurement.
 */
#include "engine/present/ui/ImmediateGui.hpp"

#include <string>

#include "engine/present/ui/Fonts.hpp"
#include "engine/present/ui/RichText.hpp"
#include "engine/present/ui/UiDrawList.hpp"

namespace engine {

Vec2 ImmediateGui::CalcSize(std::string_view text, const GuiStyle& style) const {
    // Tags are stripped only when the style interprets them; otherwise they are drawn, and so
    // measured, as plain characters.
    return fonts.Measure(style.richText ? StripRichText(text) : std::string(text), style.fontSize);
}

void ImmediateGui::Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
    Rect screen{0, 0, width, height};
    if (style.background.a > 0) {
        UiDrawCommand fill;
        fill.kind = UiDrawCommand::Kind::Fill;
        fill.rect = rect;
        fill.clip = screen;
        fill.color = style.background;
        out.commands.push_back(std::move(fill));
    }
    if (text.empty()) return;
    Vec2 size = CalcSize(text, style);
    UiDrawCommand label;
    label.kind = UiDrawCommand::Kind::Text;
    // The anchor's fraction of the spare room goes before the text: 40 pixels of text in a box 100
    // wide at x 10, with a fraction of 0.5, start at 40. Text wider than the box sticks out, since
    // the clip is the screen.
    label.rect = {rect.x + (rect.width - size.x) * AnchorX(style.alignment),
                  rect.y + (rect.height - size.y) * AnchorY(style.alignment), size.x, size.y};
    label.clip = screen;
    label.color = style.textColor;
    label.fontSize = style.fontSize;
    label.runs = style.richText ? ParseRichText(text, style.textColor)
                                : std::vector<RichTextRun>{{std::string(text), style.textColor}};
    out.commands.push_back(std::move(label));
}

}  // namespace engine
