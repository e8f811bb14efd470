/*
 * Adds a listener to the button at Start that opens the settings screen.
 */
#include "game/ui/ConfiguringSettingsButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/ui/SettingsCanvas.hpp"

namespace game {

void ConfiguringSettingsButton::Start() {
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (!button) return;
    engine::World& world = GetWorld();
    // The settings canvas is looked up at the press, so it need not exist yet at Start.
    button->onClick.AddListener([&world] {
        if (SettingsCanvas* settings = SettingsCanvas::Instance(world)) settings->OpenSettings();
    });
}

}  // namespace game
