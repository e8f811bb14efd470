/*
 * Shows the full-screen loading panel and runs the scene changes behind it. A load or a timed
 * notice runs as a routine held in `sceneLoad`; whoever starts one first stops the routine held
 * there, so the newest request wins. Both ways back to the lobby raise `returning`, and
 * MyNetworkManager reads it to tell a return under way from a fresh loss of the server. The
 * widgets are looked up once, on awake, and each use checks its reference, so a missing widget is
 * skipped.
 */
#include "game/connection/LoadingSceneManager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/FieldReader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/InterAd.hpp"
#include "game/core/HUDMessage.hpp"

namespace game {

// Only the paths are stored here; OnAwake resolves them, so this has to run first. The
// "BasicLoadingWait" field fills `waitPath`, while the member of that name holds the resolved
// object.
void LoadingSceneManager::Configure(const engine::FieldReader& fields) {
    fields.Read("loadingPanel", loadingPanelPath);
    fields.Read("progressText", progressTextPath);
    fields.Read("tipText", tipTextPath);
    fields.Read("BasicLoadingWait", waitPath);
    fields.Read("sceneAddress", sceneAddress);
}

void LoadingSceneManager::OnAwake() {
    OwnNickName::Install(*this, *this);
    LoadingWait::Install(*this, *this);
    engine::GameObject& self = GetGameObject();
    auto child = [&](const std::string& path) -> engine::GameObject* {
        return self.FindChild(path);
    };
    loadingPanel = child(loadingPanelPath);
    progressText = self.FindChildComponent<engine::Text>(progressTextPath);
    tipText = self.FindChildComponent<engine::Text>(tipTextPath);
    BasicLoadingWait = child(waitPath);
    // The advert component travels with the manager; a bare manager gets one.
    interAd = self.GetComponent<InterAd>();
    if (!interAd) interAd = &self.AddComponent<InterAd>();
}

void LoadingSceneManager::ShowLoadingWait(bool shown) {
    if (engine::GameObject* wait = BasicLoadingWait.Get()) wait->SetActive(shown);
}

int LoadingSceneManager::ProgressPercent(float progress) {
    // Progress 0.45 gives a share of 0.5 and shows 50; 0.3 shows 33; 0.9 and above show 100.
    const float share = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(share * 100.0f));
}

void LoadingSceneManager::SetPanel(bool on) {
    if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(on);
}

bool LoadingSceneManager::LoadingPanelOpen() const {
    engine::GameObject* panel = loadingPanel.Get();
    return panel && panel->ActiveSelf();
}

std::string LoadingSceneManager::ProgressText() const {
    engine::Text* label = progressText.Get();
    return label ? label->text : std::string();
}

void LoadingSceneManager::LoadingSomething(const std::string& text) {
    // Also in the log, where a player without a screen (a bot) shows its progress.
    GetWorld().GetLog().Debug("Loading: " + text);
    if (engine::Text* label = progressText.Get()) label->text = text;
}

void LoadingSceneManager::OpenLoadingPanel() {
    SetPanel(true);
    LoadingSomething("Loading scene...");
}

void LoadingSceneManager::CloseLoadingPanel() {
    SetPanel(false);
}

void LoadingSceneManager::ShowAds() {
    if (InterAd* advert = interAd.Get()) advert->ShowInterstitialAd();
}

void LoadingSceneManager::OpenLobby(engine::World& world) {
    if (LoadingSceneManager* loading = Instance(world))
        loading->LoadSceneLocal(SceneName::LobbyScene);
    else
        world.GetLog().Error("No loading panel to open the lobby with");
}

void LoadingSceneManager::ContinueSignedIn(engine::World& world, const std::string& nickname) {
    // Without an instance the nickname is not kept, and OpenLobby logs the error.
    if (LoadingSceneManager* loading = Instance(world)) loading->myNickName = nickname;
    OpenLobby(world);
}

void LoadingSceneManager::LoadSceneLocal(SceneName sceneToLoad) {
    // Two loads at once would both write the progress line, and the first to finish would switch
    // the panel off under the other.
    StopRoutine(sceneLoad);
    sceneLoad = StartRoutine(LoadWithProgress(std::string(SceneNameText(sceneToLoad)), {}));
}

void LoadingSceneManager::ReturnToLobby(std::string notice) {
    engine::World& world = GetWorld();
    // Set first: leaving the server below is this return, not a new loss of the server.
    returning = true;
    engine::NetworkClient& client = engine::NetworkClient::Of(world);
    if (client.Active()) client.Disconnect();
    StopRoutine(sceneLoad);
    sceneLoad = StartRoutine(LoadWithProgress(std::string(SceneNameText(SceneName::LobbyScene)),
                                              [this, &world, notice = std::move(notice)] {
                                                  returning = false;
                                                  HUDMessage::ShowMessage(world, notice);
                                              }));
}

void LoadingSceneManager::ReturnToLobbyAfterNotice(std::string notice) {
    // Raised before the wait, so that a disconnect reported while the notice is up does not start
    // the notice again.
    returning = true;
    StopRoutine(sceneLoad);
    sceneLoad = StartRoutine(NoticeThenLobby(std::move(notice)));
}

engine::Routine LoadingSceneManager::NoticeThenLobby(std::string notice) {
    SetPanel(true);
    if (engine::Text* tip = tipText.Get()) tip->GetGameObject().SetActive(false);
    LoadingSomething(notice);
    co_await engine::WaitSeconds{kNoticeSeconds};
    ReturnToLobby(std::move(notice));
}

// Both parameters are taken by value: the coroutine keeps its own copies across its waits, where
// references to a caller's temporaries would dangle.
engine::Routine LoadingSceneManager::LoadWithProgress(std::string scene,
                                                      std::function<void()> loaded) {
    SetPanel(true);
    LoadingSomething("Loading... 0%");
    std::shared_ptr<engine::SceneLoad> load = engine::SceneLoader::Of(GetWorld()).LoadScene(scene);
    if (!load) {
        // An unknown scene was logged by the loader; the panel does not stay up for it.
        SetPanel(false);
        // `loaded` does not run on this path, so the flag ReturnToLobby raised is lowered here;
        // left up, it would keep HandleClientDisconnect from acting on later losses.
        returning = false;
        co_return;
    }
    while (!load->isDone) {
        co_await engine::NextFrame{};
        LoadingSomething(std::to_string(ProgressPercent(load->progress)) + "%");
    }
    SetPanel(false);
    // LoadSceneLocal passes an empty function, and calling that would throw.
    if (loaded) loaded();
}

void LoadingSceneManager::ShowTip() {
    // Set even when there is no tip widget: it records that the tip was asked for, not that a text
    // is visible.
    tipShown = true;
    if (engine::Text* tip = tipText.Get()) tip->GetGameObject().SetActive(true);
}

}  // namespace game
