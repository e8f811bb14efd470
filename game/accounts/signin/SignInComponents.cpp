/*
 * Ties the sign-in component classes to the names templates use for them, so an object with
 * "type": "UIManager" gets a UIManager. The strings have to match the templates: renaming a class
 * alone changes nothing there, while changing a string breaks the templates that use it.
 */
#include "game/accounts/signin/SignInComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/accounts/signin/Account.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/AuthorizationBackend.hpp"
#include "game/accounts/signin/ConnectionBackend.hpp"
#include "game/accounts/signin/ErrorManager.hpp"
#include "game/accounts/signin/ProviderLogin.hpp"
#include "game/accounts/signin/ProviderSignInManager.hpp"
#include "game/accounts/signin/UIManager.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"

namespace game {

void RegisterSignInComponents(engine::ComponentTypes& types) {
    types.Register<AuthManager>("AuthManager");
    types.Register<UserProfileManager>("UserProfileManager");
    types.Register<ConnectionBackend>("ConnectionBackend");
    types.Register<AuthorizationBackend>("AuthorizationBackend");
    types.Register<ErrorManager>("ErrorManager");
    types.Register<UIManager>("UIManager");
    types.Register<Account>("Account");
    types.Register<ProviderLogin>("ProviderLogin");
    // Registered although it has no behaviour, so that templates can carry the marker.
    types.Register<ProviderSignInManager>("ProviderSignInManager");
}

}  // namespace game
