/*
 * Turns a scene value into the text of its enumerator's name through one switch; a value outside
 * the listed cases gives an empty result.
 */
#include "game/connection/SceneName.hpp"

namespace game {

std::string_view SceneNameText(SceneName scene) {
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
    return {};
}

}  // namespace game
