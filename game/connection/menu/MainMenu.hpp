#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/connection/menu/GameData.hpp"

namespace engine {
class Button;
class GameObject;
struct HttpResponse;
}  // namespace engine

namespace game {

// The menu scene's start-up: checks once per run whether this build is the current one, shows
// the play control or the update pop-up, and opens the lobby when sign-in is done.
class MainMenu : public engine::Component {
public:
    // The version record's address (a setting) and this build's version string.
    std::string jsonDataURL;
    std::string applicationVersion;
    double requestTimeoutSeconds = 60;
    engine::Ref<engine::GameObject> playButtonObject;
    engine::Ref<engine::GameObject> uiErrorVersionPanel;
    engine::Ref<engine::Button> uiNotNowButton;
    engine::Ref<engine::Button> uiUpdateButton;
    GameData latestGameData;

    // The check ran in this world's run (the application run).
    static bool IsAlreadyCheckedForUpdates(engine::World& world);

    // The program's settings, for the fields that the menu's template leaves unset.
    struct Settings {
        std::string jsonDataURL;
        std::string applicationVersion;
        double requestTimeoutSeconds = 60;
        // Opens the lobby (the loading panel's work, which the program hands down).
        std::function<void()> openLobby;
    };
    static void UseSettings(engine::World& world, Settings settings);

    // Templates name the referenced objects by their paths below this object.
    void Configure(const engine::FieldReader& fields) override;

    void PlayGame();
    void ExitGame();
    void ShowPopup();
    void HidePopup();

protected:
    void Awake() override;
    void Start() override;

private:
    struct CheckState {
        bool isAlreadyCheckedForUpdates = false;
        bool hasSettings = false;
        Settings settings;
    };

    void CheckVersion();
    void OnVersionRecord(const engine::HttpResponse& response);

    std::string playButtonPath, panelPath, notNowPath, updatePath;
    bool timeoutAuthored = false;
};

}  // namespace game
