/*
 * Places a HUD control at the position stored under its object's name, and leaves it alone when
 * nothing is stored or it has no RectTransform.
 */
#include "game/player/CustomizableUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/player/StoredUIPosition.hpp"

namespace game {

void CustomizableUI::Awake() {
    rectTransform = GetGameObject().GetComponent<engine::RectTransform>();
}

void CustomizableUI::LoadPosition() {
    if (!rectTransform) return;
    if (auto stored = StoredUIPosition::Load(GetWorld(), GetGameObject().Name()))
        rectTransform->anchoredPosition = *stored;
}

}  // namespace game
