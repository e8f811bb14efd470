#pragma once

#include <string>

#include "backend/client/BackendError.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/present/Color.hpp"
#include "game/accounts/signin/ProviderSignInConfiguration.hpp"
#include "game/accounts/signin/ProviderSignInResult.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UserProfileManager;

// Sign-in through the identity provider: the provider's ID token signs in to the backend; an
// identity without an account gets one (no password) and signs in once more. Then, as for the
// e-mail sign-in, the device-ban test and the profile step. The token is never logged or kept.
//   {"type": "ProviderLogin", "ProviderWebApi": "farhollow-phone", "authPanel": "Auth",
//    "signInButton": "Auth/Provider", "BANMassageCanvasObject": "DeviceBan",
//    "LoginScreen": ..., "ProfileScreen": ..., "UsernameTxt": ..., "UserEmailTxt": ...,
//    "UserProfilePic": ..., "signOutButton": ...} (child paths under this object). The card's
//    picture is downloaded as `ProfilePicture` allows; until then, or when that fails, the
//    card keeps its own.
class ProviderLogin : public engine::Component {
public:
    std::string ProviderWebApi;
    ProviderSignInConfiguration configuration;
    engine::Ref<engine::GameObject> authPanel;
    engine::Ref<engine::GameObject> BANMassageCanvasObject;
    engine::Ref<UserProfileManager> userProfileManager;
    engine::Ref<engine::GameObject> LoginScreen;
    engine::Ref<engine::GameObject> ProfileScreen;
    engine::Ref<engine::Text> UsernameTxt;
    engine::Ref<engine::Text> UserEmailTxt;
    engine::Ref<engine::Image> UserProfilePic;
    std::string imageUrl;

    void Configure(const engine::FieldReader& fields) override;

    void ProviderSignInClick();
    void OnProviderAuthenticatedFinished(const ProviderSignInResult& result);
    void HandleBackendAuth(const ProviderUser& user, bool afterRegistration = false);
    void RegisterNewUser(const ProviderUser& user);
    void InitBackend();
    engine::Routine UpdateUI(ProviderUser user);
    void OnSignOut();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSignedIn(const std::string& displayName, const std::string& uid,
                    const std::string& email);
    void IsDeviceBlockedAsync();
    void FailBackendAuth(const std::string& why);
    void ShowDeviceBan();
    void ShowDefaultPicture();

    std::string authPath, banPath, signInPath, loginScreenPath, profileScreenPath, namePath,
        emailPath, picturePath, signOutPath;
    // The card's own picture, shown until a download succeeds.
    std::string defaultPicture;
    engine::Color defaultTint;
};

}  // namespace game
