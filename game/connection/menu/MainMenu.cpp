/*
 * Runs the version check when the menu starts and acts on the answer: equal versions turn on the
 * play control, different ones open the update pop-up. Values come from the template first, and
 * Awake fills the gaps from settings stored per world. The same per-world state remembers that an
 * answer came, so a menu loaded later does not ask again.
 */
#include "game/connection/menu/MainMenu.hpp"

#include <chrono>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppQuit.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/ui/Button.hpp"

namespace game {

bool MainMenu::IsAlreadyCheckedForUpdates(engine::World& world) {
    return world.Statics<CheckState>().isAlreadyCheckedForUpdates;
}

// Must run before the menu's Awake, which copies the values once; openLobby is instead read at
// each PlayGame.
void MainMenu::UseSettings(engine::World& world, Settings settings) {
    auto& state = world.Statics<CheckState>();
    state.settings = std::move(settings);
    state.hasSettings = true;
}

void MainMenu::Configure(const engine::FieldReader& fields) {
    fields.Read("jsonDataURL", jsonDataURL);
    fields.Read("applicationVersion", applicationVersion);
    // Remembers whether the template gave a timeout. Its default of 60 looks the same as an
    // authored 60, whereas an unset text is simply empty.
    timeoutAuthored = fields.Read("requestTimeoutSeconds", requestTimeoutSeconds);
    fields.Read("playButtonObject", playButtonPath);
    fields.Read("uiErrorVersionPanel", panelPath);
    fields.Read("uiNotNowButton", notNowPath);
    fields.Read("uiUpdateButton", updatePath);
}

// Resolves the paths read by Configure into object references. An empty path leaves its reference
// as it was.
void MainMenu::Awake() {
    if (const auto& state = GetWorld().Statics<CheckState>(); state.hasSettings) {
        if (jsonDataURL.empty()) jsonDataURL = state.settings.jsonDataURL;
        if (applicationVersion.empty()) applicationVersion = state.settings.applicationVersion;
        if (!timeoutAuthored) requestTimeoutSeconds = state.settings.requestTimeoutSeconds;
    }
    engine::GameObject& self = GetGameObject();
    if (!playButtonPath.empty()) playButtonObject = self.FindChild(playButtonPath);
    if (!panelPath.empty()) uiErrorVersionPanel = self.FindChild(panelPath);
    if (!notNowPath.empty()) uiNotNowButton = self.FindChildComponent<engine::Button>(notNowPath);
    if (!updatePath.empty()) uiUpdateButton = self.FindChildComponent<engine::Button>(updatePath);
}

void MainMenu::Start() {
    if (IsAlreadyCheckedForUpdates(GetWorld())) return;
    StopAllRoutines();
    // A build without a version record address has nothing to ask.
    if (jsonDataURL.empty()) return;
    CheckVersion();
}

void MainMenu::CheckVersion() {
    // Converted to whole milliseconds, with the rest cut off: 1.5 seconds gives 1500.
    auto timeout = std::chrono::milliseconds(static_cast<long long>(requestTimeoutSeconds * 1000));
    engine::HttpClient::Of(GetWorld())
        .Get(jsonDataURL, timeout, *this,
             [this](const engine::HttpResponse& response) { OnVersionRecord(response); });
}

void MainMenu::OnVersionRecord(const engine::HttpResponse& response) {
    engine::World& world = GetWorld();
    // Set when the answer arrives, before it is judged, so a failed request also counts as the
    // check for this run.
    world.Statics<CheckState>().isAlreadyCheckedForUpdates = true;
    if (!response.Succeeded()) {
        // A request that got an answer is logged by its status; one that got none is logged by its
        // error text.
        world.GetLog().Warning(
            "Version check failed: " +
            (response.ok ? "status " + std::to_string(response.status) : response.error));
        return;
    }
    auto record = GameData::Parse(response.body);
    if (!record) {
        world.GetLog().Warning("Version check: the answer is not a version record");
        return;
    }
    latestGameData = *record;
    // A record without a version decides nothing: neither the play control nor the pop-up is
    // touched.
    if (latestGameData.Version.empty()) return;
    // Compared as plain text with no ordering, so a build newer than the record also gets the
    // pop-up, and "1.0" differs from "1.0.0".
    if (latestGameData.Version != applicationVersion) {
        ShowPopup();
        return;
    }
    if (playButtonObject) playButtonObject->SetActive(true);
}

// Adds listeners on each call, so HidePopup has to come between two calls or one click would open
// the address twice.
void MainMenu::ShowPopup() {
    engine::Ref<MainMenu> self(this);
    if (uiNotNowButton) uiNotNowButton->onClick.AddListener([] {});
    if (uiUpdateButton)
        uiUpdateButton->onClick.AddListener([self] {
            // The reference is tested in case the button outlives the menu, and the address is
            // read at the click.
            if (self) engine::OpenUrl(self->GetWorld(), self->latestGameData.Url);
        });
    if (uiErrorVersionPanel) uiErrorVersionPanel->SetActive(true);
}

// Removes all listeners from both buttons, including those added elsewhere.
void MainMenu::HidePopup() {
    if (uiErrorVersionPanel) uiErrorVersionPanel->SetActive(false);
    if (uiNotNowButton) uiNotNowButton->onClick.RemoveAllListeners();
    if (uiUpdateButton) uiUpdateButton->onClick.RemoveAllListeners();
}

// Without UseSettings, or with an empty openLobby, this just logs an error.
void MainMenu::PlayGame() {
    if (const auto& openLobby = GetWorld().Statics<CheckState>().settings.openLobby)
        openLobby();
    else
        GetWorld().GetLog().Error("No loading panel to open the lobby with");
}

void MainMenu::ExitGame() {
    engine::AppQuit::Request(GetWorld());
}

}  // namespace game
