/*
 * Takes a player from the provider button to the profile step, as a chain of callbacks. A click
 * asks the provider for a user, HandleBackendAuth signs that user in to the backend, registering
 * first if the account is unknown, and then come the device test and UserProfileManager. The
 * sign-in panel is hidden at the click; a cancel or a plain failure brings it back, while success
 * and a device ban leave it hidden. Callbacks can arrive after this component is gone, so several
 * of them hold a Ref and test it before use.
 */
#include "game/accounts/signin/ProviderLogin.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/signin/DeviceBanTest.hpp"
#include "game/accounts/signin/ProfilePicture.hpp"
#include "game/accounts/signin/ProviderSignIn.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"

namespace game {

namespace {
// The backend's codes for a refused device and a refused account.
constexpr int kDeviceBlocked = 20;
constexpr int kAccountBanned = 19;
}  // namespace

// Stores only the paths; Awake turns them into objects, so the fields have to be read before it
// runs. Keys follow the object members, not the strings they fill: "authPanel" goes into authPath,
// because authPanel itself is the object found later.
void ProviderLogin::Configure(const engine::FieldReader& fields) {
    fields.Read("ProviderWebApi", ProviderWebApi);
    fields.Read("authPanel", authPath);
    fields.Read("BANMassageCanvasObject", banPath);
    fields.Read("signInButton", signInPath);
    fields.Read("LoginScreen", loginScreenPath);
    fields.Read("ProfileScreen", profileScreenPath);
    fields.Read("UsernameTxt", namePath);
    fields.Read("UserEmailTxt", emailPath);
    fields.Read("UserProfilePic", picturePath);
    fields.Read("signOutButton", signOutPath);
}

void ProviderLogin::Awake() {
    engine::GameObject& self = GetGameObject();
    authPanel = self.FindChild(authPath);
    BANMassageCanvasObject = self.FindChild(banPath);
    LoginScreen = self.FindChild(loginScreenPath);
    ProfileScreen = self.FindChild(profileScreenPath);
    UsernameTxt = self.FindChildComponent<engine::Text>(namePath);
    UserEmailTxt = self.FindChildComponent<engine::Text>(emailPath);
    UserProfilePic = self.FindChildComponent<engine::Image>(picturePath);
    // The template's picture and tint are remembered before a download can replace them;
    // ShowDefaultPicture puts them back.
    if (UserProfilePic) {
        defaultPicture = UserProfilePic->sprite;
        defaultTint = UserProfilePic->color;
    }
    // Ties a button to a method and skips a path that has no button. The listener holds a Ref and
    // not `this`, so a click after this component is destroyed does nothing.
    auto bind = [&](const std::string& path, void (ProviderLogin::*method)()) {
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener([me = engine::Ref<ProviderLogin>(this), method] {
                if (me) (me.Get()->*method)();
            });
    };
    bind(signInPath, &ProviderLogin::ProviderSignInClick);
    bind(signOutPath, &ProviderLogin::OnSignOut);
    // Fills the fields by position: web client identifier, no game sign-in, e-mail address, ID
    // token. The token has to be requested, since HandleBackendAuth hands it to the backend.
    configuration = {ProviderWebApi, false, true, true};
}

void ProviderLogin::Start() {
    InitBackend();
}

// Keeps a manager that is already set. If the world has none the Ref stays null, and the steps
// that need it test for that.
void ProviderLogin::InitBackend() {
    if (!userProfileManager)
        userProfileManager = GetWorld().FindObjectOfType<UserProfileManager>(true);
}

// The panel is hidden before the provider is looked up, so a missing provider can take the same
// route as a failed sign-in, and the result handler shows the panel again.
void ProviderLogin::ProviderSignInClick() {
    ProviderSignIn* provider = ProviderSignIn::Of(GetWorld());
    if (authPanel) authPanel->SetActive(false);
    if (!provider)
        return OnProviderAuthenticatedFinished(
            {ProviderSignInResult::Status::Failed, {}, {}, "no identity provider on this phone"});
    provider->SetConfiguration(configuration);
    provider->SignIn([me = engine::Ref<ProviderLogin>(this)](const ProviderSignInResult& result) {
        if (me) me->OnProviderAuthenticatedFinished(result);
    });
}

// Failed and Cancelled leave the switch with break and reach the line that shows the panel again.
// Succeeded returns instead, because the backend's answer still decides what appears next.
void ProviderLogin::OnProviderAuthenticatedFinished(const ProviderSignInResult& result) {
    engine::Log& log = GetWorld().GetLog();
    switch (result.status) {
        case ProviderSignInResult::Status::Failed:
            // Only the first provider error is logged. With an empty list the result's own text is
            // used, which is how "no identity provider on this phone" reaches the log.
            if (!result.errors.empty())
                log.Error("Got Error: " + engine::Log::PeerText(result.errors.front().statusName) +
                          " " + engine::Log::PeerText(result.errors.front().message));
            else
                log.Error("Got unexpected exception?!?" + engine::Log::PeerText(result.text));
            break;
        case ProviderSignInResult::Status::Cancelled:
            log.Error("Login Cancelled");
            break;
        case ProviderSignInResult::Status::Succeeded:
            return HandleBackendAuth(result.user);
    }
    if (authPanel) authPanel->SetActive(true);
}

// `afterRegistration` limits registration to one attempt. An unknown user goes through
// RegisterNewUser and comes back here with true; if the backend still answers kNoSuchUser, the
// flag sends it to FailBackendAuth and not into another round.
void ProviderLogin::HandleBackendAuth(const ProviderUser& user, bool afterRegistration) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return FailBackendAuth("no backend");
    client->SignInWithProvider(
        user.idToken, user.nonce, engine::Ref<ProviderLogin>(this),
        [this, user,
         afterRegistration](const backend::BackendResult<backend::BackendUser>& result) {
            if (result.Ok())
                return OnSignedIn(result.value.displayName, result.value.uid, result.value.email);
            const backend::BackendError& error = *result.error;
            // A blocked device has its own screen, so this returns before FailBackendAuth would
            // offer the sign-in panel again.
            if (error.code == kDeviceBlocked) return ShowDeviceBan();
            // Without a userProfileManager nothing can raise the account's ban screen, so the
            // answer goes on to the checks below.
            if (error.code == kAccountBanned && userProfileManager)
                return userProfileManager->ShowAccountBan();
            if (error.code == backend::BackendError::kNoSuchUser && !afterRegistration)
                return RegisterNewUser(user);
            FailBackendAuth(error.message);
        });
}

void ProviderLogin::RegisterNewUser(const ProviderUser& user) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return FailBackendAuth("no backend");
    // The account has no password: a generated one would only hold the provider's address
    // against its owner.
    client->RegisterWithProvider(
        user.idToken, user.nonce, engine::Ref<ProviderLogin>(this),
        [this, user](const backend::BackendResult<std::string>& result) {
            engine::Log& log = GetWorld().GetLog();
            if (result.Ok())
                log.Info("User registered successfully: " + engine::Log::PeerText(user.email));
            else
                log.Error("Registration failed: " + result.error->message);
            // Signs in again whether or not the registration worked, so the second sign-in has the
            // last word and its error is the one that ends the attempt.
            HandleBackendAuth(user, true);
        });
}

void ProviderLogin::OnSignedIn(const std::string& displayName, const std::string& uid,
                               const std::string& email) {
    GetWorld().GetLog().Info("User logged in successfully: " + engine::Log::PeerText(displayName) +
                             " (" + uid + ")");
    // currentUser has to be set before the device test starts, because CheckAndLoadNickname
    // further down the chain fails without it. BackendUser takes uid first, unlike this method's
    // parameters; all three are strings, so a swap would still compile.
    if (userProfileManager)
        userProfileManager->currentUser = backend::BackendUser{uid, displayName, email};
    IsDeviceBlockedAsync();
}

void ProviderLogin::IsDeviceBlockedAsync() {
    DeviceBanTest::Run(GetWorld(), engine::Ref<ProviderLogin>(this),
                       [me = engine::Ref<ProviderLogin>(this)](
                           bool blocked, const backend::BackendError* failure) {
                           if (!me) return;
                           // The failure is tested before `blocked`, so a test that could not
                           // finish ends the sign-in and does not count as a device that may pass.
                           if (failure) return me->FailBackendAuth(failure->message);
                           if (blocked) return me->ShowDeviceBan();
                           if (!me->userProfileManager)
                               return me->FailBackendAuth("no profile step");
                           me->userProfileManager->CheckAndLoadNickname(
                               [me](const backend::BackendError* readFailure) {
                                   // The callback also runs after a successful read, with null;
                                   // only a real error brings the sign-in panel back.
                                   if (me && readFailure) me->FailBackendAuth(readFailure->message);
                               });
                       });
}

// Common end for failures that the player may retry: it logs the reason and shows the sign-in
// panel again.
void ProviderLogin::FailBackendAuth(const std::string& why) {
    GetWorld().GetLog().Error("Authentication with the backend failed: " + why);
    if (authPanel) authPanel->SetActive(true);
}

void ProviderLogin::ShowDeviceBan() {
    if (BANMassageCanvasObject) BANMassageCanvasObject->SetActive(true);
    GetWorld().GetLog().Error("Device is blocked.");
}

// `user` is taken by value because the routine pauses at co_await and a reference could outlive
// the caller's object.
engine::Routine ProviderLogin::UpdateUI(ProviderUser user) {
    GetWorld().GetLog().Info("Welcome: " + engine::Log::PeerText(user.displayName) + "!");
    if (UsernameTxt) UsernameTxt->text = user.displayName;
    if (UserEmailTxt) UserEmailTxt->text = user.email;
    imageUrl = user.imageUrl;
    ShowDefaultPicture();
    if (LoginScreen) LoginScreen->SetActive(false);
    co_await engine::NextFrame{};
    if (ProfileScreen) ProfileScreen->SetActive(true);
    // The copy records which picture this download is for; the callback compares it with imageUrl,
    // which may have changed by then.
    const std::string url = imageUrl;
    ProfilePicture::Download(*this, url, [me = engine::Ref<ProviderLogin>(this), url](bool shown) {
        // A sign-out or a later card while it downloaded keeps what the card shows now.
        if (!shown || !me || me->imageUrl != url || !me->UserProfilePic) return;
        me->UserProfilePic->sprite = ProfilePicture::kTextureKey;
        // White and the full rectangle show the whole picture without the tint of the default one.
        me->UserProfilePic->color = engine::Color::White();
        me->UserProfilePic->uvRect = {0, 0, 1, 1};
    });
}

void ProviderLogin::ShowDefaultPicture() {
    if (!UserProfilePic) return;
    UserProfilePic->sprite = defaultPicture;
    UserProfilePic->color = defaultTint;
}

void ProviderLogin::OnSignOut() {
    if (UsernameTxt) UsernameTxt->text.clear();
    if (UserEmailTxt) UserEmailTxt->text.clear();
    // Clearing the address also makes a download still under way fail its comparison in UpdateUI,
    // so it cannot put the old picture back.
    imageUrl.clear();
    ShowDefaultPicture();
    if (LoginScreen) LoginScreen->SetActive(true);
    if (ProfileScreen) ProfileScreen->SetActive(false);
    GetWorld().GetLog().Info("Calling SignOut");
    if (ProviderSignIn* provider = ProviderSignIn::Of(GetWorld())) provider->SignOut();
}

}  // namespace game
