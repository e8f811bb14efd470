/*
 * Ties the type names written in templates to the C++ component classes behind them, by filling
 * the registry that the caller passes in. The names are plain string literals, so the compiler
 * does not check them against the classes: a class can be renamed freely, but changing a string
 * breaks the match with templates that still use the old one. A new component needs both its
 * header included here and its own registration.
 */
#include "game/ui/UiComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/ui/AutoDestroyTextAfterAnim.hpp"
#include "game/ui/ButtonClickSound.hpp"
#include "game/ui/ConfiguringSettingsButton.hpp"
#include "game/ui/DeathManager.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "game/ui/Disconecter.hpp"
#include "game/ui/DraggableUI.hpp"
#include "game/ui/EnemyNameTag.hpp"
#include "game/ui/FORTESTINLOBBY.hpp"
#include "game/ui/FPSDisplay.hpp"
#include "game/ui/FullMapMarker.hpp"
#include "game/ui/InternetQualityChecker.hpp"
#include "game/ui/LoadUIPositions.hpp"
#include "game/ui/LogOutput.hpp"
#include "game/ui/MapController.hpp"
#include "game/ui/MediaLinks.hpp"
#include "game/ui/OutlineText.hpp"
#include "game/ui/RenderSettingsManager.hpp"
#include "game/ui/ScreenScaleResolution.hpp"
#include "game/ui/SettingsCanvas.hpp"
#include "game/ui/SystemManager.hpp"
#include "game/ui/TeamPanelScript.hpp"

namespace game {

// Works only through the given reference and keeps no state, so a second registry would need its
// own call.
void RegisterUiComponents(engine::ComponentTypes& types) {
    types.Register<DeathPanelScript>("DeathPanelScript");
    types.Register<SettingsCanvas>("SettingsCanvas");
    types.Register<ScreenScaleResolution>("ScreenScaleResolution");
    types.Register<ConfiguringSettingsButton>("ConfiguringSettingsButton");
    types.Register<RenderSettingsManager>("RenderSettingsManager");
    types.Register<FPSDisplay>("FPSDisplay");
    types.Register<Disconecter>("Disconecter");
    types.Register<AutoDestroyTextAfterAnim>("AutoDestroyTextAfterAnim");
    types.Register<FORTESTINLOBBY>("FORTESTINLOBBY");
    types.Register<DeathManager>("DeathManager");
    types.Register<SystemManager>("SystemManager");
    types.Register<MediaLinks>("MediaLinks");
    types.Register<InternetQualityChecker>("InternetQualityChecker");
    types.Register<ButtonClickSound>("ButtonClickSound");
    types.Register<OutlineText>("OutlineText");
    types.Register<LogOutput>("LogOutput");
    // Matches a template's "type": "TeamPanelScript"; the fields beside it, such as
    // MemberBtnTemplate, are for that class's Configure.
    types.Register<TeamPanelScript>("TeamPanelScript");
    types.Register<FullMapMarker>("FullMapMarker");
    types.Register<EnemyNameTag>("EnemyNameTag");
    types.Register<MapController>("MapController");
    types.Register<DraggableUI>("DraggableUI");
    types.Register<LoadUIPositions>("LoadUIPositions");
}

}  // namespace game
