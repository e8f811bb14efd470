#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The game's scenes; a scene is loaded by the name of its value.
enum class SceneName : std::uint8_t {
    MainMenu = 0,    // version check, sign-in, profile
    LobbyScene = 1,  // the server list
    GameScene = 2,
    Map1 = 3,  // the world
    Test_Map1 = 4,
};

// The scene's name as the asset catalogue knows it ("LobbyScene" ...); empty for a value
// outside the list.
std::string_view SceneNameText(SceneName scene);

}  // namespace game
