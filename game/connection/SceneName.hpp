#pragma once

#include <cstdint>
#include <string>

// STAND-IN until the loading panel's branch is merged; that branch's file replaces this one.

namespace game {

// The game's scenes; a scene is loaded by the name of its value.
enum class SceneName : std::uint8_t {
    MainMenu = 0,
    LobbyScene = 1,
    GameScene = 2,
    Map1 = 3,
    Test_Map1 = 4
};

std::string SceneNameText(SceneName scene);

}  // namespace game
