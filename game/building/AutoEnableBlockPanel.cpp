/*
 * Ties a child panel's active state to this component's enabled state: Awake resolves the authored
 * path once, and the enable and disable callbacks switch the panel if one was found.
 */
#include "game/building/AutoEnableBlockPanel.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

void AutoEnableBlockPanel::Configure(const engine::FieldReader& fields) {
    fields.Read("panel", panelPath);
}

void AutoEnableBlockPanel::Awake() {
    if (!panelPath.empty()) panel = GetGameObject().FindChild(panelPath);
}

void AutoEnableBlockPanel::OnEnable() {
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

void AutoEnableBlockPanel::OnDisable() {
    if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
}

}  // namespace game
