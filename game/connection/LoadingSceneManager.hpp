#pragma once

#include <string>

#include "engine/core/SingletonPersistent.hpp"
#include "game/connection/SceneName.hpp"

// STAND-IN until the loading panel's branch is merged; that branch's files replace this one.
// It keeps only what the network manager, the menu and the server list use: the nickname, the
// joined server's name, the panel's state and its progress text, and scene loads by name.

namespace game {

class LoadingSceneManager : public engine::SingletonPersistent<LoadingSceneManager> {
public:
    std::string myNickName;
    std::string currentServerName;

    void LoadSceneLocal(SceneName sceneToLoad);
    void OpenLoadingPanel();
    void CloseLoadingPanel();
    void LoadingSomething(const std::string& text) { progressText = text; }
    // Shows the panel's tip line (after the world scene loaded).
    void ShowTip() { tipShown = true; }

    bool PanelOpen() const { return panelOpen; }
    const std::string& ProgressText() const { return progressText; }
    bool TipShown() const { return tipShown; }

private:
    bool panelOpen = false;
    bool tipShown = false;
    std::string progressText;
};

}  // namespace game
