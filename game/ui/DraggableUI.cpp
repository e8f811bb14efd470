/*
 * Moves a control with the finger and stores its position under the object's name. Awake has to
 * find the RectTransform first; without one the other methods do nothing. Dragging changes only
 * the live position until SavePosition is called.
 */
#include "game/ui/DraggableUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/player/StoredUIPosition.hpp"

namespace game {

void DraggableUI::Awake() {
    rectTransform = GetGameObject().GetComponent<engine::RectTransform>();
    for (engine::GameObject* above = GetGameObject().Parent(); above && !canvas;
         above = above->Parent())
        canvas = above->GetComponent<engine::Canvas>();
}

void DraggableUI::OnDrag(const engine::PointerEventData& eventData) {
    if (!rectTransform) return;
    // The delta is divided by the canvas scale to get canvas units: 30 at scale 1.5 moves the
    // control by 20.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The negated test rejects NaN as well as zero and negative scales.
    if (!(scale > 0)) return;
    rectTransform->anchoredPosition += eventData.delta / scale;
}

void DraggableUI::SavePosition() {
    if (rectTransform)
        StoredUIPosition::Save(GetWorld(), GetGameObject().Name(), rectTransform->anchoredPosition);
}

void DraggableUI::LoadPosition() {
    if (!rectTransform) return;
    if (auto stored = StoredUIPosition::Load(GetWorld(), GetGameObject().Name()))
        rectTransform->anchoredPosition = *stored;
}

void DraggableUI::ResetToDefault(engine::Vec2 defaultPosition) {
    if (rectTransform) rectTransform->anchoredPosition = defaultPosition;
}

}  // namespace game
