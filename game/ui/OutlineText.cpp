/*
 * Puts an outline on a text label. Awake finds the label, on this object itself when no path is
 * given, and Apply copies the settings to it.
 */
#include "game/ui/OutlineText.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

void OutlineText::Configure(const engine::FieldReader& fields) {
    fields.Read("text", textPath);
    engine::ReadColor(fields, "outlineColor", outlineColor);
    fields.Read("outlineWidth", outlineWidth);
}

void OutlineText::Awake() {
    engine::GameObject* object =
        textPath.empty() ? &GetGameObject() : GetGameObject().FindChild(textPath);
    if (object) text = object->GetComponent<engine::Text>();
}

void OutlineText::Apply() {
    if (!text) return;
    text->outline = true;
    text->outlineColor = outlineColor;
    // Turns the share into a distance: 0.1 at font size 30 gives 3. A later change of font size
    // counts only after the next Apply.
    text->outlineDistance = outlineWidth * text->fontSize;
}

}  // namespace game
