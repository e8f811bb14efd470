/*
 * Runs the sign-in and registration forms as chains of backend callbacks. A login passes through
 * SignIn, the device check in IsDeviceBlockedAsync and the nickname step of UserProfileManager, in
 * that order, and FailLogin turns errors from these steps into a ban screen or a message. The busy
 * flag spans the whole chain, so each path that ends it must clear the flag. Registration is a
 * shorter chain that signs out again and returns to the sign-in panel after a notice. Awake has to
 * resolve the inputs before Start fills them with remembered values.
 */
#include "game/accounts/signin/AuthManager.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/ProtectedStorage.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/signin/TimedMessage.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"

namespace game {

namespace {
// The backend's codes for a refused device and a refused account.
constexpr int kDeviceBlocked = 20;
constexpr int kAccountBanned = 19;
constexpr const char* kDeviceBlockedText = "Device is blocked.";

// An input that was not found reads as empty text, so the form treats it like a blank field.
std::string InputText(const engine::Ref<engine::InputField>& input) {
    return input ? input->GetText() : std::string();
}
}  // namespace

void AuthManager::Configure(const engine::FieldReader& fields) {
    fields.Read("emailInput", emailPath);
    fields.Read("passwordInput", passwordPath);
    fields.Read("confirmPasswordInput", confirmPath);
    fields.Read("rememberMeToggle", togglePath);
    fields.Read("errorMassageText", errorPath);
    fields.Read("authPanel", authPath);
    fields.Read("regPanel", regPath);
    fields.Read("successRegInfoPanel", successPath);
    fields.Read("BANMassageCanvasObject", banPath);
    fields.Read("credentialsGroup", credentialsPath);
    fields.Read("registerButton", registerPath);
    fields.Read("loginButton", loginPath);
    fields.Read("toRegistrationButton", toRegistrationPath);
    fields.Read("toSignInButton", toSignInPath);
}

void AuthManager::Awake() {
    engine::GameObject& self = GetGameObject();
    auto child = [&](const std::string& path) -> engine::GameObject* {
        return self.FindChild(path);
    };
    auto input = [&](const std::string& path) {
        return self.FindChildComponent<engine::InputField>(path);
    };
    // Ties a button to a member function. A path without a button is skipped, and the Ref is
    // tested at each click before the call.
    auto bind = [&](const std::string& path, void (AuthManager::*method)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([self = engine::Ref<AuthManager>(this), method] {
                if (self) (self.Get()->*method)();
            });
    };
    emailInput = input(emailPath);
    passwordInput = input(passwordPath);
    confirmPasswordInput = input(confirmPath);
    rememberMeToggle = self.FindChildComponent<engine::Toggle>(togglePath);
    errorMassageText = child(errorPath);
    authPanel = child(authPath);
    regPanel = child(regPath);
    successRegInfoPanel = child(successPath);
    BANMassageCanvasObject = child(banPath);
    credentialsGroup = child(credentialsPath);
    bind(registerPath, &AuthManager::RegisterButton);
    bind(loginPath, &AuthManager::LoginButton);
    bind(toRegistrationPath, &AuthManager::ShowRegistration);
    bind(toSignInPath, &AuthManager::ShowSignIn);
}

void AuthManager::Start() {
    // A manager assigned beforehand is kept; the world is searched only when there is none.
    if (!userProfileManager)
        userProfileManager = GetWorld().FindObjectOfType<UserProfileManager>(true);
    LoadSavedCredentials();
}

void AuthManager::LoadSavedCredentials() {
    engine::World& world = GetWorld();
    engine::Preferences* preferences = engine::Preferences::Of(world);
    engine::ProtectedStorage* storage = engine::ProtectedStorage::Of(world);
    std::string email = preferences ? preferences->GetString(kEmailPreference) : std::string();
    std::string password;
    if (storage) password = storage->Read(kPasswordName).value_or("");
    // The texts and the toggle are set without notifying, so that filling the form does not pass
    // for input by the player.
    if (emailInput) emailInput->SetTextWithoutNotify(email);
    if (passwordInput) passwordInput->SetTextWithoutNotify(password);
    // The toggle shows on only when both parts are there: a remembered e-mail whose password is
    // missing gives off.
    if (rememberMeToggle)
        rememberMeToggle->SetIsOnWithoutNotify(!email.empty() && !password.empty());
}

// Stores or clears both parts together, so an earlier choice is undone when the toggle is off: the
// e-mail becomes empty and the password is erased. A missing toggle counts as off.
void AuthManager::HandleRememberMe(const std::string& email, const std::string& password) {
    engine::World& world = GetWorld();
    bool remember = rememberMeToggle && rememberMeToggle->IsOn();
    if (engine::Preferences* preferences = engine::Preferences::Of(world)) {
        preferences->SetString(kEmailPreference, remember ? email : std::string());
        preferences->Save();
    }
    if (engine::ProtectedStorage* storage = engine::ProtectedStorage::Of(world)) {
        // A cleared password leaves no file behind.
        bool kept =
            remember ? storage->Write(kPasswordName, password) : storage->Erase(kPasswordName);
        if (!kept) world.GetLog().Warning("The remembered password could not be updated");
    }
}

void AuthManager::ShowError(const std::string& text) {
    TimedMessage::Show(*this, errorMassageText.Get(), text);
}

// The checks stop at the first failure, so their order decides the message: an empty confirmation
// is reported as such before the comparison could call it a mismatch. The backend is not asked
// until they have passed.
void AuthManager::RegisterButton() {
    if (busy) return;
    const std::string email = InputText(emailInput);
    const std::string password = InputText(passwordInput);
    const std::string confirmation = InputText(confirmPasswordInput);
    if (email.empty()) return ShowError("Please enter a valid e-mail address");
    if (password.empty()) return ShowError("Please enter a valid password");
    // The limit is on the length Utf16Length returns, not on size() in bytes: 5 is refused and 6
    // passes.
    if (UserProfileManager::Utf16Length(password) < 6) return ShowError("At least 6 characters");
    if (confirmation.empty()) return ShowError("Please confirm your password");
    if (confirmation != password) return ShowError("Passwords don't match");

    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return ShowError("Registration failed.");
    // Set before the request, so that a callback running at once could not have its reset
    // overwritten. The callback clears it first, for success and failure alike.
    busy = true;
    client->CreateAccount(
        email, password, engine::Ref<AuthManager>(this),
        [this, client](const backend::BackendResult<backend::BackendUser>& result) {
            busy = false;
            if (!result.Ok()) {
                ShowError(result.error->message);
                GetWorld().GetLog().Error("Registration failed: " + result.error->message);
                return;
            }
            // Registering only makes the account: the player signs in afterwards.
            client->SignOut();
            OnRegistered(result.value.displayName, result.value.uid);
        });
}

void AuthManager::OnRegistered(const std::string& displayName, const std::string& uid) {
    GetWorld().GetLog().Info("User registered successfully: " + displayName + " (" + uid + ")");
    if (successRegInfoPanel) successRegInfoPanel->SetActive(true);
    StartRoutine(ReturnToSignIn());
}

// The notice stays for 1.7 s, then the sign-in panel replaces the registration panel. The panel is
// tested again after the wait because time has passed since it was shown.
engine::Routine AuthManager::ReturnToSignIn() {
    co_await engine::WaitSeconds{kRegistrationNoticeSeconds};
    if (successRegInfoPanel) successRegInfoPanel->SetActive(false);
    ShowSignIn();
}

void AuthManager::ShowRegistration() {
    if (authPanel) authPanel->SetActive(false);
    if (regPanel) regPanel->SetActive(true);
    if (credentialsGroup) credentialsGroup->SetActive(true);
}

void AuthManager::ShowSignIn() {
    if (authPanel) authPanel->SetActive(true);
    if (regPanel) regPanel->SetActive(false);
    // The shared inputs are switched on here too, because DisablePanel may have hidden them.
    if (credentialsGroup) credentialsGroup->SetActive(true);
}

// Hides the sign-in panel and the shared inputs but leaves the registration panel as it is;
// ShowDeviceBan hides that one itself.
void AuthManager::DisablePanel() {
    if (authPanel) authPanel->SetActive(false);
    if (credentialsGroup) credentialsGroup->SetActive(false);
}

// The fields are not checked here: empty ones go to the backend, whose error FailLogin then shows.
void AuthManager::LoginButton() {
    if (busy) return;
    const std::string email = InputText(emailInput);
    const std::string password = InputText(passwordInput);
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) {
        ShowError("Login failed.");
        GetWorld().GetLog().Error("Login failed.");
        return;
    }
    busy = true;
    client->SignIn(
        email, password, engine::Ref<AuthManager>(this),
        [this, email, password](const backend::BackendResult<backend::BackendUser>& result) {
            if (!result.Ok()) {
                // Only the failure clears busy here. After a success it stays set, since the
                // device check and the profile step still have to run.
                busy = false;
                return FailLogin(*result.error);
            }
            // The user is handed over before the device check starts, so it is in place when
            // CheckAndLoadNickname runs at the end of the chain.
            if (userProfileManager) userProfileManager->currentUser = result.value;
            // Runs only after the backend accepted the pair, so a mistyped password does not
            // replace the remembered one.
            HandleRememberMe(email, password);
            GetWorld().GetLog().Info("User logged in successfully: " + result.value.displayName +
                                     " (" + result.value.uid + ")");
            DisablePanel();
            engine::Device* device = engine::Device::Of(GetWorld());
            IsDeviceBlockedAsync(device ? device->DeviceId() : std::string());
        });
}

// Code 20 leads to the device ban and code 19 to the account ban; other codes show the backend's
// message. Without a UserProfileManager, code 19 is shown as a plain message too, because the
// account ban screen belongs to that manager.
void AuthManager::FailLogin(const backend::BackendError& error) {
    // The backend turns a blocked device or a banned account away at the sign-in itself.
    if (error.code == kDeviceBlocked) return ShowDeviceBan();
    if (error.code == kAccountBanned && userProfileManager) {
        DisablePanel();
        return userProfileManager->ShowAccountBan();
    }
    ShowError(error.message);
    GetWorld().GetLog().Error("Login failed: " + error.message);
}

// Reached in two ways: from error code 20 at the sign-in, and from the record read by
// IsDeviceBlockedAsync.
void AuthManager::ShowDeviceBan() {
    DisablePanel();
    if (regPanel) regPanel->SetActive(false);
    if (BANMassageCanvasObject) BANMassageCanvasObject->SetActive(true);
    GetWorld().GetLog().Error(kDeviceBlockedText);
}

void AuthManager::IsDeviceBlockedAsync(const std::string& deviceId) {
    engine::World& world = GetWorld();
    world.GetLog().Info("Device id: " + deviceId);
    backend::BackendClient* client = BackendAccess::Get(world);
    // The id becomes the last part of the database path, so it is tested before the path is built.
    // Without a Device, LoginButton passes an empty id.
    if (!engine::Device::IsValidId(deviceId) || !client) {
        busy = false;
        return FailLogin({backend::BackendError::kInvalidResponse, "no device id", 0});
    }
    client->Get(
        "blocked_devices/" + deviceId, engine::Ref<AuthManager>(this),
        [this](const backend::BackendResult<backend::DataSnapshot>& result) {
            // A failed read ends the login with an error; it does not count as "not blocked".
            if (!result.Ok()) {
                busy = false;
                return FailLogin(*result.error);
            }
            const nlohmann::json& record = result.value.value;
            // Only the boolean true blocks: {"Blocked": true} does, while a missing record, false,
            // 1 or "true" does not. The contains test must come before the lookup, because
            // operator[] on a const json needs the key to exist.
            bool blocked = result.value.exists && record.is_object() &&
                           record.contains("Blocked") && record["Blocked"] == true;
            if (blocked) {
                busy = false;
                return ShowDeviceBan();
            }
            if (!userProfileManager) {
                busy = false;
                return FailLogin({backend::BackendError::kInvalidResponse, "no profile step", 0});
            }
            // The last step reports through a pointer: null means success. Busy is cleared in both
            // cases, which ends the chain begun in LoginButton.
            userProfileManager->CheckAndLoadNickname([this](const backend::BackendError* failure) {
                busy = false;
                if (failure) FailLogin(*failure);
            });
        });
}

}  // namespace game
