#include "game/connection/LoadingSceneManager.hpp"

namespace game {

void LoadingSceneManager::ShowAds() {
    GetWorld().GetLog().Info("Interstitial ad not ready!");
}

}  // namespace game
