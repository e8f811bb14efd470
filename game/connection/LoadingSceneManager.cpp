#include "game/connection/LoadingSceneManager.hpp"

#include "engine/assets/SceneLoader.hpp"

// STAND-IN until the loading panel's branch is merged.

namespace game {

std::string SceneNameText(SceneName scene) {
    switch (scene) {
        case SceneName::MainMenu:
            return "MainMenu";
        case SceneName::LobbyScene:
            return "LobbyScene";
        case SceneName::GameScene:
            return "GameScene";
        case SceneName::Map1:
            return "Map1";
        case SceneName::Test_Map1:
            return "Test_Map1";
    }
    return "";
}

void LoadingSceneManager::LoadSceneLocal(SceneName sceneToLoad) {
    panelOpen = true;
    progressText = "Loading... 0%";
    auto load = engine::SceneLoader::Of(GetWorld()).LoadScene(SceneNameText(sceneToLoad));
    if (!load) return;
    engine::Ref<LoadingSceneManager> self(this);
    load->completed.push_back([self] {
        if (self) self->CloseLoadingPanel();
    });
}

void LoadingSceneManager::OpenLoadingPanel() {
    panelOpen = true;
    progressText = "Loading scene...";
}

void LoadingSceneManager::CloseLoadingPanel() {
    panelOpen = false;
}

}  // namespace game
