/*
 * Builds a whole client world as one phone would have it and drives it from a test. The
 * constructor registers storage, preferences, device, backend and provider with the world, then
 * loads the menu scene and looks up the sign-in objects that tests read. Pump steps that world
 * against the real clock until a condition holds, and SignIn uses it to wait for the outcome of a
 * tap. The destructor takes back the registrations for sign-in and backend before the members go.
 */
#include "tests/provider/ProviderPhone.hpp"

#include <chrono>
#include <thread>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/signin/OidcProviderSignIn.hpp"
#include "game/accounts/signin/ProviderLogin.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/menu/MainMenu.hpp"

namespace provider_test {

namespace {
// Answers with the id it was given, so several phones with different ids can be played from one
// process.
struct FixedDevice : engine::Device {
    explicit FixedDevice(std::string id) : id(std::move(id)) {}
    std::string DeviceId() override { return id; }
    std::string id;
};
}  // namespace

ProviderPhone::ProviderPhone(const std::filesystem::path& machine, const std::string& deviceId,
                             int backendPort, const std::string& issuer, int choice) {
    // Loaded once per process and shared by the phones built after it, since the data is const and
    // the same for each.
    static const auto data = game::ProgramData::Load(std::filesystem::path(FH_SOURCE_DIR) / "data",
                                                     game::ComponentSet::Client);
    engine::Assets::Of(world).SetCatalogue(data.catalogue);
    // What is stored here stays in the `machine` folder, so a later ProviderPhone on the same
    // folder starts as the same phone restarted.
    storage = std::make_shared<engine::ProtectedStorage>(machine / "protected");
    engine::ProtectedStorage::Use(world, storage);
    preferences =
        std::make_shared<engine::Preferences>(machine / "preferences.json", world.GetLog());
    engine::Preferences::Use(world, preferences);
    engine::Device::Use(world, std::make_shared<FixedDevice>(deviceId));
    backend::BackendClientOptions options;
    options.port = backendPort;
    options.deviceId = deviceId;
    backend = std::make_unique<backend::BackendClient>(world, options);
    // The world gets a plain pointer while this object keeps ownership of the client.
    game::BackendAccess::Use(world, backend.get());
    browser = std::make_shared<game::HeadlessProviderBrowser>(choice);
    game::ProviderSignIn::Use(world,
                              std::make_shared<game::OidcProviderSignIn>(world, issuer, browser));
    game::MainMenu::UseSettings(
        world, {.openLobby = [this] { game::LoadingSceneManager::OpenLobby(world); }});
    // Both objects are made before the menu loads and kept across scene changes, so the pointers
    // taken below still hold once the lobby scene has replaced the menu.
    for (const char* key : {"UserProfile", "SignInCanvas"})
        world.KeepAcrossScenes(*engine::Assets::Of(world).Instantiate(key));
    engine::SceneLoader::Of(world).LoadScene("MainMenu");
    world.Run(0.2);
    login = world.FindObjectOfType<game::ProviderLogin>();
    profile = world.FindObjectOfType<game::UserProfileManager>();
}

// Members are destroyed in reverse order, so `backend` goes while `world` is still alive; clearing
// the registration first leaves the world no pointer to a destroyed client.
ProviderPhone::~ProviderPhone() {
    game::ProviderSignIn::Use(world, nullptr);
    game::BackendAccess::Use(world, nullptr);
}

// Returns true as soon as `done` holds, without a step if it already does, and false once
// `seconds` of real time have passed. Game time moves 1/60 s per pass of about a millisecond, so
// it can run well ahead of the clock.
bool ProviderPhone::Pump(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ProviderPhone::InLobby() {
    return engine::SceneLoader::Of(world).ActiveSceneName() == "LobbyScene";
}

void ProviderPhone::SignIn() {
    login->ProviderSignInClick();
    // Real requests take real time: the sign-in has stopped once the panel is back, a ban
    // screen shows, or the profile step has moved on.
    Pump([&] {
        // Pump asks this before its first step, so the wait works only if the click has already
        // hidden authPanel. A timeout is not reported here; the caller's own checks on the panels
        // show it.
        return login->authPanel->ActiveSelf() || login->BANMassageCanvasObject->ActiveSelf() ||
               profile->createNicknamePanel->ActiveSelf() || InLobby();
    });
    world.Run(0.1);
}

}  // namespace provider_test
