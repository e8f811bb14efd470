#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/core/SingletonPersistent.hpp"
#include "game/connection/SceneName.hpp"
#include "game/core/LoadingWait.hpp"
#include "game/core/OwnNickName.hpp"

namespace engine {
class Text;
}

namespace game {

class InterAd;

// The one object of a phone that lives from start-up to exit: the full-screen loading panel
// with its progress and tip lines, a small wait indicator, the signed-in player's nickname, the
// joined server's name and the interstitial advert. Loads scenes behind the panel with a
// percentage; other code writes its progress into the panel.
//   {"type": "LoadingSceneManager", "loadingPanel": "Canvas/Panel",
//    "progressText": "Canvas/Panel/Progress", "tipText": "Canvas/Panel/Tip",
//    "BasicLoadingWait": "Canvas/Wait", "sceneAddress": "Map1"}
// (child paths under the manager's object).
class LoadingSceneManager : public engine::SingletonPersistent<LoadingSceneManager>,
                            public OwnNickName,
                            public LoadingWait {
public:
    const std::string& MyNickName() const override { return myNickName; }
    void ShowLoadingWait(bool shown) override;
    void Configure(const engine::FieldReader& fields) override;

    // Panel on, "Loading... 0%", then the scene replaces the current one with the percentage
    // shown each frame; the panel goes off when it is loaded.
    void LoadSceneLocal(SceneName sceneToLoad);
    // The menu's way to the lobby: this world's loading panel loads it; without one, an error
    // line.
    static void OpenLobby(engine::World& world);
    // A finished sign-in: the nickname is kept for the join, and the lobby opens.
    static void ContinueSignedIn(engine::World& world, const std::string& nickname);
    // Panel on, "Loading scene...".
    void OpenLoadingPanel();
    void CloseLoadingPanel();
    // The progress line.
    void LoadingSomething(const std::string& text);
    // The tip line, shown once the world scene is in.
    void ShowTip();
    bool TipShown() const { return tipShown; }
    void ShowAds();

    // Leaves the server and loads the lobby, then shows `notice` there.
    void ReturnToLobby(std::string notice);
    // The panel shows `notice` for `kNoticeSeconds`, so that the player reads why, then
    // ReturnToLobby(notice).
    void ReturnToLobbyAfterNotice(std::string notice);
    static constexpr double kNoticeSeconds = 2;
    // From ReturnToLobby until the lobby is in.
    bool ReturningToLobby() const { return returning; }

    // The figure a scene load shows: progress / 0.9 clamped to 0..1, in percent, rounded to the
    // nearest whole number with halves to even (a load reports 0.9 once it is ready).
    static int ProgressPercent(float progress);

    bool LoadingPanelOpen() const;
    std::string ProgressText() const;

    std::string currentServerName;  // backend key of the joined server
    std::string myNickName;         // the signed-in player's nickname
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> tipText;
    bool tipShown = false;
    std::string sceneAddress = "Map1";  // the world scene
    engine::Ref<engine::GameObject> BasicLoadingWait;
    engine::Ref<InterAd> interAd;

protected:
    void OnAwake() override;

private:
    engine::Routine LoadWithProgress(std::string scene, std::function<void()> loaded);
    engine::Routine NoticeThenLobby(std::string notice);
    void SetPanel(bool on);

    std::string loadingPanelPath, progressTextPath, tipTextPath, waitPath;
    engine::RoutineHandle sceneLoad;
    bool returning = false;
};

}  // namespace game
