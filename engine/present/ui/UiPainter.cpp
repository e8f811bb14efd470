/*
 * Translates each UiNode into draw commands, appended in node order so that later nodes cover
 * earlier ones. Painter.Node looks up the components on the node's object and draws them in a
 * fixed order, with the image at the back and the text in front. Shapes go through Fill and
 * strings through Label, and both turn y-up screen rectangles into y-down window ones by way of
 * Flip. Component sizes given in canvas units are multiplied by the node's scale, while node
 * rectangles are already in pixels.
 */
#include "engine/present/ui/UiPainter.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/present/input/Joystick.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/Fonts.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/RichText.hpp"
#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "engine/present/ui/UiDrawList.hpp"

namespace engine {

namespace {

class Painter {
public:
    Painter(Fonts& fonts, float screenHeight, UiDrawList& out)
        : fonts(fonts), screenHeight(screenHeight), out(out) {}

    // From screen space (y up) to window space (y down).
    Rect Flip(const Rect& r) const {
        // The top edge in window space is the rectangle's upper edge: on a screen 1080 high, y 100
        // with height 50 becomes 1080 - 100 - 50 = 930.
        return {r.x, screenHeight - r.y - r.height, r.width, r.height};
    }

    // The node's turn, for the shapes drawn for it.
    void Turn(UiDrawCommand& c) const {
        // The pivot is a point, so it flips without subtracting a height.
        if (!current || current->rotation == 0) return;
        c.rotation = current->rotation;
        c.pivot = {current->pivot.x, screenHeight - current->pivot.y};
    }

    void Fill(const Rect& r, const Rect& clip, Color color, UiDrawCommand::Kind kind) {
        // Invisible or empty shapes make no command, so a slider at zero adds no fill bar.
        if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
        UiDrawCommand c;
        Turn(c);
        c.kind = kind;
        c.rect = Flip(r);
        c.clip = Flip(clip);
        c.color = color;
        out.commands.push_back(std::move(c));
    }

    void Label(const Rect& r, const Rect& clip, const std::string& text, float size,
               TextAnchor alignment, Color color, bool rich, float scale,
               const Text* style = nullptr) {
        if (text.empty()) return;
        // Font sizes are in canvas units; measuring and drawing both use this pixel size so that
        // the alignment matches the glyphs.
        float pixels = size * scale;
        // Rich text is parsed once, for the runs drawn and for the plain text measured.
        std::vector<RichTextRun> runs =
            rich ? ParseRichText(text, color) : std::vector<RichTextRun>{{text, color}};
        // Measured without markup, since tags take no room on screen and would shift centred text.
        Vec2 measured = fonts.Measure(rich ? PlainText(runs) : text, pixels);
        Rect flipped = Flip(r);
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::Text;
        // The anchor is the share of spare room placed before the text: a box 200 wide, text 80
        // wide and an anchor of 0.5 give an offset of 60. Text wider than its box makes the room
        // negative and spills over, up to the clip.
        c.rect = {flipped.x + (flipped.width - measured.x) * AnchorX(alignment),
                  flipped.y + (flipped.height - measured.y) * AnchorY(alignment), measured.x,
                  measured.y};
        c.clip = Flip(clip);
        c.color = color;
        c.fontSize = pixels;
        c.runs = std::move(runs);
        if (style && style->outline) {
            c.outline = true;
            c.outlineColor = style->outlineColor;
            c.outlineDistance = style->outlineDistance * scale;
        }
        out.commands.push_back(std::move(c));
    }

    void Node(const UiNode& node) {
        // Read by Turn for every shape of this node. It points into the caller's list, which must
        // stay unchanged during painting.
        current = &node;
        GameObject& o = *node.object;
        const Rect& r = node.rect;
        auto* selectable = o.GetComponent<Selectable>();
        // Not being interactable wins over being pressed. The factor darkens only the image's red,
        // green and blue; its alpha stays.
        float tint = !selectable                     ? 1.0f
                     : !selectable->IsInteractable() ? 0.5f
                     : selectable->IsPressed()       ? 0.78f
                                                     : 1.0f;
        if (auto* image = o.GetComponent<Image>(); image && image->Enabled()) {
            Color color{image->color.r * tint, image->color.g * tint, image->color.b * tint,
                        image->color.a};
            // A partial fill crops the rectangle and the texture area by the same share, so the
            // picture is cut off and not squeezed. With width 200, a fill of 0.25 from the end and
            // a full uv width of 1, the rectangle is 50 wide at x + 150 and the uv 0.25 wide at
            // 0.75.
            Rect filled = r;
            Rect uv = image->uvRect;
            float f = image->fillAmount;
            if (image->fillMethod == Image::FillMethod::Horizontal) {
                filled.width = r.width * f;
                if (image->fillFromEnd) filled.x = r.x + r.width - filled.width;
                uv.width *= f;
                if (image->fillFromEnd) uv.x += image->uvRect.width * (1 - f);
            } else if (image->fillMethod == Image::FillMethod::Vertical) {
                filled.height = r.height * f;
                // Node rectangles have y up, so filling from the end keeps the upper part.
                if (image->fillFromEnd) filled.y = r.y + r.height - filled.height;
                uv.height *= f;
                if (image->fillFromEnd) uv.y += image->uvRect.height * (1 - f);
            }
            if (image->sprite.empty()) {
                Fill(filled, node.clip, color, UiDrawCommand::Kind::Fill);
            } else if (color.a > 0 && filled.width > 0 && filled.height > 0) {
                UiDrawCommand c;
                Turn(c);
                c.kind = UiDrawCommand::Kind::Image;
                c.rect = Flip(filled);
                c.clip = Flip(node.clip);
                c.color = color;
                c.texture = image->sprite;
                c.uv = uv;
                out.commands.push_back(std::move(c));
            }
        }
        if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->Enabled()) {
            // The box is a square of the shorter side, at the left edge and centred vertically,
            // which leaves the rest of a wide toggle free.
            float side = std::min(r.width, r.height);
            Rect box{r.x, r.y + (r.height - side) / 2, side, side};
            Fill(box, node.clip, Color{0.15f, 0.15f, 0.15f, 0.9f}, UiDrawCommand::Kind::Fill);
            if (toggle->IsOn()) {
                // The mark is inset on both sides: a box of 50 gives an inset of 11 and a mark of
                // 28.
                float inset = side * 0.22f;
                Fill({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, node.clip,
                     toggle->checkColor, UiDrawCommand::Kind::Fill);
            }
        }
        if (auto* slider = o.GetComponent<Slider>(); slider && slider->Enabled()) {
            float t = slider->NormalizedValue();
            // The track takes the middle 30 percent of the height: for a height of 40 it starts at
            // 14 and is 12 high.
            Rect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
            Fill(track, node.clip, Color{0.2f, 0.2f, 0.2f, 0.8f}, UiDrawCommand::Kind::Fill);
            Fill({track.x, track.y, track.width * t, track.height}, node.clip, slider->fillColor,
                 UiDrawCommand::Kind::Fill);
            // The handle is as wide as the slider is high and centred on the end of the fill, so
            // at 0 and 1 half of it reaches past the rectangle.
            float knob = r.height;
            Fill({r.x + r.width * t - knob / 2, r.y, knob, knob}, node.clip, slider->handleColor,
                 UiDrawCommand::Kind::Circle);
        }
        if (auto* field = o.GetComponent<InputField>(); field && field->Enabled()) {
            // Padding of 6 canvas units at each side, hence 12 off the width.
            Rect inner{r.x + 6 * node.scale, r.y, r.width - 12 * node.scale, r.height};
            // Half alpha marks an empty field that is not being edited; focus brings back the full
            // colour even before anything is typed.
            bool placeholder = field->GetText().empty() && !field->IsFocused();
            Color color = placeholder ? field->textColor.WithAlpha(field->textColor.a * 0.5f)
                                      : field->textColor;
            // The caret is a plain character at the end of the text, so it is measured along with
            // it.
            std::string shown = field->DisplayText() + (field->IsFocused() ? "|" : "");
            Label(inner, node.clip, shown, field->fontSize, TextAnchor::MiddleLeft, color, false,
                  node.scale);
        }
        if (auto* dropdown = o.GetComponent<Dropdown>(); dropdown && dropdown->Enabled()) {
            Rect inner{r.x + 8 * node.scale, r.y, r.width - 16 * node.scale, r.height};
            Label(inner, node.clip, dropdown->CaptionText(), dropdown->fontSize,
                  TextAnchor::MiddleLeft, dropdown->textColor, false, node.scale);
            // A second label in the same box, aligned right, serves as the arrow.
            Label(inner, node.clip, "v", dropdown->fontSize, TextAnchor::MiddleRight,
                  dropdown->textColor, false, node.scale);
        }
        if (auto* stick = o.GetComponent<Joystick>(); stick && stick->Enabled()) {
            Fill(r, node.clip, stick->baseColor, UiDrawCommand::Kind::Circle);
            float knob = std::min(r.width, r.height) * 0.4f;
            // The travel stops where the knob meets the rim: with a shorter side of 100 the knob
            // is 40 and moves up to 50 - 20 = 30 from the centre when the stick's value has length
            // 1.
            Vec2 centre =
                r.Center() + stick->Value() * (std::min(r.width, r.height) / 2 - knob / 2);
            Fill({centre.x - knob / 2, centre.y - knob / 2, knob, knob}, node.clip,
                 stick->knobColor, UiDrawCommand::Kind::Circle);
        }
        if (auto* text = o.GetComponent<Text>(); text && text->Enabled())
            Label(r, node.clip, text->text, text->fontSize, text->alignment, text->color,
                  text->richText, node.scale, text);
    }

private:
    Fonts& fonts;
    float screenHeight;
    UiDrawList& out;
    // Null until the first Node call, which Turn allows for.
    const UiNode* current = nullptr;
};

}  // namespace

// Commands are added to whatever `out` already holds; it is not cleared here.
void PaintUi(const std::vector<UiNode>& nodes, Fonts& fonts, float screenHeight, UiDrawList& out) {
    Painter painter(fonts, screenHeight, out);
    for (const UiNode& node : nodes) painter.Node(node);
}

}  // namespace engine
