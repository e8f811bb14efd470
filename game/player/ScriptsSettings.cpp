#include "game/player/ScriptsSettings.hpp"

#include "engine/core/GameObject.hpp"
#include "game/player/Indicators.hpp"

namespace game {

void ScriptsSettings::EnableBasicScripts(engine::GameObject& body) {
    if (Indicators* indicators = body.GetComponent<Indicators>()) indicators->SetEnabled(true);
}

}  // namespace game
