#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "game/accounts/signin/HeadlessProviderBrowser.hpp"

namespace game {
class ProviderLogin;
class UserProfileManager;
}  // namespace game

namespace provider_test {

// One start of the client at the menu scene with the shipped sign-in screens, on one phone (its
// storage under `machine`, its device id), with the provider at `issuer` and an HTTP client in
// the browser's place that picks `choice` on the provider's chooser.
struct ProviderPhone {
    ProviderPhone(const std::filesystem::path& machine, const std::string& deviceId,
                  int backendPort, const std::string& issuer, int choice);
    ~ProviderPhone();

    bool Pump(const std::function<bool()>& done, double seconds = 20);
    bool LogHas(const std::string& text) { return world.GetLog().Contains(text); }
    std::size_t LogCount(const std::string& text) { return world.GetLog().Count(text); }
    bool InLobby();
    // Taps the provider button and waits until the sign-in has come to a stop.
    void SignIn();

    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
    std::shared_ptr<engine::ProtectedStorage> storage;
    std::shared_ptr<engine::Preferences> preferences;
    std::unique_ptr<backend::BackendClient> backend;
    std::shared_ptr<game::HeadlessProviderBrowser> browser;
    game::ProviderLogin* login = nullptr;
    game::UserProfileManager* profile = nullptr;
};

}  // namespace provider_test
