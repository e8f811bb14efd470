/*
 * Resolves a target panel's parts from child paths: Configure stores the paths, and Bind, called
 * by Awake or earlier by the holder, turns them into references once.
 */
#include "game/building/UIParts.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void UIParts::Configure(const engine::FieldReader& fields) {
    fields.Read("targetText", textPath);
    fields.Read("targetFillAmount", fillPath);
    fields.Read("targetStableText", stablePath);
    fields.Read("targetObjNameText", objNamePath);
    fields.Read("openCloseDoorBtn", doorButtonPath);
}

void UIParts::Awake() {
    Bind();
}

void UIParts::Bind() {
    // The flag goes up before the lookups and never comes down, so the paths must be read before
    // the first call.
    if (bound) return;
    bound = true;
    const engine::GameObject& self = GetGameObject();
    ui::Bind(self, textPath, targetText);
    ui::Bind(self, fillPath, targetFillAmount);
    ui::Bind(self, stablePath, targetStableText);
    ui::Bind(self, objNamePath, targetObjNameText);
    ui::Bind(self, doorButtonPath, openCloseDoorBtn);
}

void UIParts::SetDoorButtonLabel(const std::string& label) {
    // A missing button or child text leaves the label unset.
    engine::GameObject* button = openCloseDoorBtn.Get();
    if (auto* text = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr)
        text->text = label;
}

}  // namespace game
