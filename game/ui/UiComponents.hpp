#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "DeathPanelScript", "SettingsCanvas",
// "ScreenScaleResolution", "ConfiguringSettingsButton", "RenderSettingsManager",
// "FPSDisplay", "Disconecter", "AutoDestroyTextAfterAnim", "FORTESTINLOBBY", "DeathManager",
// "SystemManager", "MediaLinks", "TeamPanelScript", "FullMapMarker", "EnemyNameTag".
void RegisterUiComponents(engine::ComponentTypes& types);

}  // namespace game
