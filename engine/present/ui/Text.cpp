/*
 * Loads a label's fields and measures its text for layout.
 */
#include "engine/present/ui/Text.hpp"

#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/RichText.hpp"

namespace engine {

void Text::Configure(const FieldReader& fields) {
    ConfigureGraphic(fields);
    fields.Read("text", text);
    fields.Read("fontSize", fontSize);
    std::string anchor;
    // An absent field keeps the current alignment; an unknown name is reported and also leaves it
    // unchanged.
    if (fields.Read("alignment", anchor) && !ParseTextAnchor(anchor, alignment))
        fields.Fail("alignment", "expected UpperLeft ... LowerRight");
    fields.Read("richText", richText);
    fields.Read("outline", outline);
    ReadColor(fields, "outlineColor", outlineColor);
    fields.Read("outlineDistance", outlineDistance);
}

Vec2 Text::PreferredSize() const {
    // Tags are stripped first when rich text is on, since they are not drawn and would widen the
    // result.
    return Presentation::Of(GetWorld())
        .GetFonts()
        .Measure(richText ? StripRichText(text) : text, fontSize);
}

}  // namespace engine
