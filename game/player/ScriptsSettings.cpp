#include "game/player/ScriptsSettings.hpp"

#include "engine/core/GameObject.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/player/Indicators.hpp"

namespace game {

void ScriptsSettings::EnableBasicScripts(engine::GameObject& body) {
    if (Indicators* indicators = body.GetComponent<Indicators>()) indicators->SetEnabled(true);
    if (auto* tools = body.GetComponent<BuildingToolsScript>()) tools->SetEnabled(true);
    if (auto* aim = body.GetComponent<ShowTargetHealth>()) aim->SetEnabled(true);
}

}  // namespace game
