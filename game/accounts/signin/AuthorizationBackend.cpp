/*
 * Signs in through a routine that waits for the backend's answer, started by the button or by
 * Start's delayed attempt. Both ways go through LoginButton, which reads the inputs and drops the
 * call while another sign-in runs. A success is remembered, stored in ConnectionBackend's shared
 * values and followed by a window change; a failure goes to the ErrorManager. ConnectionBackend
 * must have woken before a sign-in, since the client is taken from there.
 */
#include "game/accounts/signin/AuthorizationBackend.hpp"

#include <memory>
#include <optional>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/ConnectionBackend.hpp"
#include "game/accounts/signin/ErrorManager.hpp"
#include "game/accounts/signin/UIManager.hpp"

namespace game {

void AuthorizationBackend::Configure(const engine::FieldReader& fields) {
    fields.Read("inputFieldEmail", emailPath);
    fields.Read("inputFieldPassword", passwordPath);
    fields.Read("loginButton", loginPath);
}

void AuthorizationBackend::Awake() {
    engine::GameObject& self = GetGameObject();
    inputFieldEmail = self.FindChildComponent<engine::InputField>(emailPath);
    inputFieldPassword = self.FindChildComponent<engine::InputField>(passwordPath);
    errorManager = self.GetComponent<ErrorManager>();
    uiManager = self.GetComponent<UIManager>();
    if (auto* button = self.FindChildComponent<engine::Button>(loginPath))
        button->onClick.AddListener([me = engine::Ref<AuthorizationBackend>(this)] {
            if (me) me->LoginButton();
        });
}

void AuthorizationBackend::Start() {
    engine::World& world = GetWorld();
    engine::Preferences* preferences = engine::Preferences::Of(world);
    engine::ProtectedStorage* storage = engine::ProtectedStorage::Of(world);
    // These are the keys AuthManager uses, so a pair remembered by either screen fills both.
    const std::string email =
        preferences ? preferences->GetString(AuthManager::kEmailPreference) : std::string();
    const std::string password =
        storage ? storage->Read(AuthManager::kPasswordName).value_or("") : std::string();
    // With only one of the two remembered, the inputs stay untouched and no automatic sign-in is
    // started.
    if (email.empty() || password.empty()) return;
    if (inputFieldEmail) inputFieldEmail->SetTextWithoutNotify(email);
    if (inputFieldPassword) inputFieldPassword->SetTextWithoutNotify(password);
    StartRoutine(SignInLater());
}

engine::Routine AuthorizationBackend::SignInLater() {
    co_await engine::WaitSeconds{kAutomaticSignInSeconds};
    // The inputs are read now, not when the wait began, so an edit made during that second counts.
    // If a tapped sign-in is still running, this call does nothing.
    LoginButton();
}

void AuthorizationBackend::LoginButton() {
    if (busy) return;
    StartRoutine(SignIn(inputFieldEmail ? inputFieldEmail->GetText() : std::string(),
                        inputFieldPassword ? inputFieldPassword->GetText() : std::string()));
}

engine::Routine AuthorizationBackend::SignIn(std::string email, std::string password) {
    backend::BackendClient* service = ConnectionBackend::Of(GetWorld()).AuthorizationPlayer;
    // Tested before busy is set, so leaving here does not lock the button.
    if (!service) {
        if (errorManager)
            errorManager->WhatErrorOut({backend::BackendError::kNetwork, "no backend", 0});
        co_return;
    }
    busy = true;
    // The callback and the routine share this slot. The optional tells "no answer yet" from an
    // answer that is an error, and the wait ends on either.
    auto result = std::make_shared<std::optional<backend::BackendResult<backend::BackendUser>>>();
    service->SignIn(
        email, password, engine::Ref<AuthorizationBackend>(this),
        [result](const backend::BackendResult<backend::BackendUser>& answer) { *result = answer; });
    engine::WaitUntil finished{[result] { return result->has_value(); }};
    co_await finished;
    busy = false;
    // The first star goes through the shared pointer, the second through the optional, which the
    // wait has ensured is filled.
    const backend::BackendResult<backend::BackendUser>& answer = **result;
    if (!answer.Ok()) {
        if (errorManager) errorManager->WhatErrorOut(*answer.error);
        co_return;
    }
    Remember(email, password);
    // Set before the window changes, so that code reacting to the new window finds the user.
    // Account's SaveForm does nothing while it is empty.
    ConnectionBackend::Of(GetWorld()).User = answer.value;
    if (uiManager) uiManager->ChangeWindows(kSignedInWindow);
    if (errorManager) errorManager->UpdateTextError("");
}

// There is no toggle to ask here, unlike in AuthManager::HandleRememberMe: the pair is stored
// after each successful sign-in.
void AuthorizationBackend::Remember(const std::string& email, const std::string& password) {
    engine::World& world = GetWorld();
    if (engine::Preferences* preferences = engine::Preferences::Of(world)) {
        preferences->SetString(AuthManager::kEmailPreference, email);
        preferences->Save();
    }
    engine::ProtectedStorage* storage = engine::ProtectedStorage::Of(world);
    // Missing storage and a failed write give the same warning; the sign-in goes on in both cases.
    if (!storage || !storage->Write(AuthManager::kPasswordName, password))
        world.GetLog().Warning("The remembered password could not be updated");
}

}  // namespace game
