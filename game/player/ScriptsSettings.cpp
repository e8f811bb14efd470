#include "game/player/ScriptsSettings.hpp"

#include "engine/core/GameObject.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/player/Indicators.hpp"

namespace game {

void ScriptsSettings::EnableBasicScripts(engine::GameObject& body) {
    if (Indicators* indicators = body.GetComponent<Indicators>()) indicators->SetEnabled(true);
    if (auto* storage = body.GetComponent<StorageOpener>()) storage->SetEnabled(true);
    if (auto* cabinet = body.GetComponent<CabinetOpener>()) cabinet->SetEnabled(true);
    if (auto* stations = body.GetComponent<MainOpener>()) stations->SetEnabled(true);
}

}  // namespace game
