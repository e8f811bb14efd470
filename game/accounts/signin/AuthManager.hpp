#pragma once

#include <string>

#include "backend/client/BackendError.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class GameObject;
class InputField;
class Toggle;
}  // namespace engine

namespace game {

class UserProfileManager;

// The e-mail sign-in screen of the menu scene: registers accounts, signs them in, remembers
// the e-mail (in preferences) and the password (in protected storage only) when asked, turns a
// banned device away and hands the signed-in user to the profile step. The password is never
// logged nor shown.
//   {"type": "AuthManager", "emailInput": "Auth/Email", ... } (child paths under this object;
//    "userProfileManager" is found in the world)
class AuthManager : public engine::Component {
public:
    static constexpr const char* kEmailPreference = "email";
    static constexpr const char* kPasswordName = "password";
    static constexpr double kRegistrationNoticeSeconds = 1.7;

    engine::Ref<engine::InputField> emailInput;
    engine::Ref<engine::InputField> passwordInput;
    engine::Ref<engine::InputField> confirmPasswordInput;
    engine::Ref<engine::Toggle> rememberMeToggle;
    engine::Ref<engine::GameObject> errorMassageText;
    engine::Ref<engine::GameObject> authPanel;
    engine::Ref<engine::GameObject> regPanel;
    engine::Ref<engine::GameObject> successRegInfoPanel;
    engine::Ref<engine::GameObject> BANMassageCanvasObject;
    engine::Ref<UserProfileManager> userProfileManager;
    // The e-mail and password inputs, which both panels share.
    engine::Ref<engine::GameObject> credentialsGroup;

    void Configure(const engine::FieldReader& fields) override;

    void RegisterButton();
    void LoginButton();
    void HandleRememberMe(const std::string& email, const std::string& password);
    void LoadSavedCredentials();
    void DisablePanel();
    // Switches between the sign-in and the registration panels.
    void ShowRegistration();
    void ShowSignIn();

    bool IsBusy() const { return busy; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnRegistered(const std::string& displayName, const std::string& uid);
    void OnSignedIn(const std::string& email, const std::string& password);
    void IsDeviceBlockedAsync(const std::string& deviceId);
    void ShowError(const std::string& text);
    void FailLogin(const backend::BackendError& error);
    void ShowDeviceBan();
    engine::Routine ReturnToSignIn();

    std::string emailPath, passwordPath, confirmPath, togglePath, errorPath, authPath, regPath,
        successPath, banPath, credentialsPath, registerPath, loginPath, toRegistrationPath,
        toSignInPath;
    // A sign-in or registration runs: further taps wait for its end.
    bool busy = false;
};

}  // namespace game
