#include "game/ui/UiComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "game/ui/EnemyNameTag.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/MapController.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/ui/TeamPanelScript.hpp"

namespace game {

void RegisterUiComponents(engine::ComponentTypes& types) {
    types.Register<DeathPanelScript>("DeathPanelScript");
    types.Register<SettingsCanvas>("SettingsCanvas");
    types.Register<TeamPanelScript>("TeamPanelScript");
    types.Register<FullMapMarker>("FullMapMarker");
    types.Register<EnemyNameTag>("EnemyNameTag");
    types.Register<MapController>("MapController");
}

}  // namespace game
