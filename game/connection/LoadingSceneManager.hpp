#pragma once

#include <string>

#include "engine/core/SingletonPersistent.hpp"

namespace game {

// The persistent loading panel, with the signed-in player's nickname and the joined server's
// name. For now only what the join uses; scene loading and the panel itself arrive with their
// own work.
class LoadingSceneManager : public engine::SingletonPersistent<LoadingSceneManager> {
public:
    // Shows the interstitial advert when one is loaded; none is until adverts exist.
    void ShowAds();
    void CloseLoadingPanel() { loadingPanelOpen = false; }
    bool LoadingPanelOpen() const { return loadingPanelOpen; }

    std::string myNickName;
    std::string currentServerName;

private:
    bool loadingPanelOpen = true;
};

}  // namespace game
