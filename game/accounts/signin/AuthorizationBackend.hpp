#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class InputField;
}

namespace game {

class ErrorManager;
class UIManager;

// The older e-mail sign-in screen: signs in with the two inputs, and by itself 1 s after it
// starts when an e-mail and a password are remembered. Every successful sign-in remembers both
// (the password only in protected storage) and opens window 2.
//   {"type": "AuthorizationBackend", "inputFieldEmail": "SignIn/Email",
//    "inputFieldPassword": "SignIn/Password", "loginButton": "SignIn/Go"} (child paths; the
//    `ErrorManager` and `UIManager` are those of the same object)
class AuthorizationBackend : public engine::Component {
public:
    static constexpr double kAutomaticSignInSeconds = 1;
    static constexpr int kSignedInWindow = 2;

    engine::Ref<engine::InputField> inputFieldEmail;
    engine::Ref<engine::InputField> inputFieldPassword;
    engine::Ref<ErrorManager> errorManager;
    engine::Ref<UIManager> uiManager;

    void Configure(const engine::FieldReader& fields) override;

    void LoginButton();
    engine::Routine SignIn(std::string email, std::string password);

    bool IsBusy() const { return busy; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine SignInLater();
    void Remember(const std::string& email, const std::string& password);

    std::string emailPath, passwordPath, loginPath;
    // A sign-in runs: further taps wait for its end.
    bool busy = false;
};

}  // namespace game
